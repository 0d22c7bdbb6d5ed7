#include "engine/platform/frame_pacer.h"

#include <thread>
#include <utility>

#include "engine/scene/time.h"

namespace dotloom {

float FramePacer::WaitForFrame() {
  using namespace std::chrono;
  constexpr nanoseconds kPeriod = nanoseconds(1s) / Time::kFramesPerSecond;

  m_due = std::max(m_due + kPeriod, steady_clock::now());
  std::this_thread::sleep_until(m_due);
  const steady_clock::time_point now = steady_clock::now();
  return duration<float>(now - std::exchange(m_last, now)).count();
}

}  // namespace dotloom
