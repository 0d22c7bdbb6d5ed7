/*
 * Keeps the frame clocks, which stand still between calls of Advance, beside a real clock that is
 * read afresh on each call.
 */
#include "engine/scene/time.h"

#include <algorithm>
#include <chrono>

namespace dotloom::Time {
namespace {

struct Clocks {
  float delta = 0, unscaledDelta = 0, scale = 1;
  double now = 0, unscaledNow = 0;
  int64_t frameCount = 0;
};

Clocks clocks;
std::function<double()> realSource;
const auto launch = std::chrono::steady_clock::now();

}  // namespace

float Delta() { return clocks.delta; }
double Now() { return clocks.now; }
float UnscaledDelta() { return clocks.unscaledDelta; }
double UnscaledNow() { return clocks.unscaledNow; }
int64_t FrameCount() { return clocks.frameCount; }
float Scale() { return clocks.scale; }
void SetScale(float scale) { clocks.scale = std::max(scale, 0.0f); }

double RealNow() {
  return realSource ? realSource() : std::chrono::duration<double>(std::chrono::steady_clock::now() - launch).count();
}

void SetRealSource(std::function<double()> source) { realSource = std::move(source); }

void Advance(float unscaledDelta) {
  clocks.unscaledDelta = unscaledDelta;
  // The cap comes before the scale: a frame of 1 s at scale 0.5 moves game time by 1/6 s, while
  // the unscaled clock moves by the full second.
  clocks.delta = std::min(unscaledDelta, kLongestDelta) * clocks.scale;
  clocks.unscaledNow += clocks.unscaledDelta;
  clocks.now += clocks.delta;
  ++clocks.frameCount;
}

// Puts the scale back to 1 as well; the real clock and its replaced source carry on.
void Reset() { clocks = {}; }

}  // namespace dotloom::Time
