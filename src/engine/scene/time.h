// The frame clocks, in seconds. The wall clock and the calendar are in base/clock.h.
#pragma once

#include <cstdint>
#include <functional>

namespace dotloom::Time {

constexpr int kFramesPerSecond = 60;
// Game time never moves further than this in one frame, however long the frame took.
constexpr float kLongestDelta = 1.0f / 3;

float Delta();  // Game time: scaled and capped.
double Now();
float UnscaledDelta();
double UnscaledNow();
double RealNow();  // Since launch; it also runs within a frame and while the game is paused.
int64_t FrameCount();

float Scale();
void SetScale(float scale);

// Replaces the real clock, for play on a virtual one. An empty source restores it.
void SetRealSource(std::function<double()> source);

// For the frame loop.
void Advance(float unscaledDelta);
void Reset();

}  // namespace dotloom::Time
