/*
 * Paces a loop by sleeping until a due time that moves on by one period a frame.
 */
#include "engine/platform/frame_pacer.h"

#include <thread>
#include <utility>

#include "engine/scene/time.h"

namespace dotloom {
namespace {

constexpr std::chrono::nanoseconds kPeriod = std::chrono::nanoseconds(std::chrono::seconds(1)) / Time::kFramesPerSecond;

}  // namespace

FramePacer::FramePacer() : m_last(std::chrono::steady_clock::now() - kPeriod), m_due(m_last) {}

float FramePacer::WaitForFrame() {
  using namespace std::chrono;
  // Counting from the last due time keeps small oversleeps from adding up; after a long frame the
  // due time becomes now, so no burst follows.
  m_due = std::max(m_due + kPeriod, steady_clock::now());
  std::this_thread::sleep_until(m_due);
  const steady_clock::time_point now = steady_clock::now();
  return duration<float>(now - std::exchange(m_last, now)).count();
}

}  // namespace dotloom
