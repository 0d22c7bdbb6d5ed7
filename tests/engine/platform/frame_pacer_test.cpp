#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include "engine/scene/time.h"

namespace dotloom {
namespace {

using std::chrono::steady_clock;
constexpr std::chrono::duration<float> kPeriod{1.0f / Time::kFramesPerSecond};

// The first frame of a loop is drawn at once, with a frame's time gone by; the ones after it keep to the rate.
TEST(FramePacerTest, FirstFrameIsDueAtOnceAndTheNextAFrameLater) {
  const steady_clock::time_point made = steady_clock::now();
  FramePacer pacer;
  const float first = pacer.WaitForFrame();
  const steady_clock::time_point firstWoke = steady_clock::now();
  EXPECT_LT(firstWoke - made, kPeriod);
  EXPECT_GE(first, kPeriod.count() * 0.999f);
  EXPECT_LT(first, 4 * kPeriod.count());

  const float second = pacer.WaitForFrame();
  EXPECT_GE(steady_clock::now() - firstWoke, kPeriod * 0.99f);
  EXPECT_GE(second, kPeriod.count() * 0.99f);
}

}  // namespace
}  // namespace dotloom
