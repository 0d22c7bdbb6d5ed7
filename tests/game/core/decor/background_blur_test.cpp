// The blurred background's reduction and averaging, and a request that completes without a runner.
#include "game/core/decor/background_blur.h"

#include <gmock/gmock.h>

namespace dotloom {
namespace {

// A row whose red is the pixel's position.
PixelGrid Ramp(int width, int height = 1) {
  PixelGrid grid{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) grid.pixels.push_back(Color{static_cast<float>(x), 0, 0, 0.5f});
  }
  return grid;
}

TEST(BackgroundBlurTest, AFullScreenReducesTo151By268ByNearestPixels) {
  const PixelGrid screen = Ramp(1080, 1920);
  const int width = static_cast<int>(1080 * BackgroundBlurController::kReduction);
  const int height = static_cast<int>(1920 * BackgroundBlurController::kReduction);
  const PixelGrid reduced = BackgroundBlurController::Reduce(screen, width, height);
  EXPECT_EQ(reduced.width, 151);
  EXPECT_EQ(reduced.height, 268);
  EXPECT_EQ(reduced.At(0, 0).r, 0);
  EXPECT_EQ(reduced.At(75, 0).r, 540);      // 75 x 1080 / 150
  EXPECT_EQ(reduced.At(150, 267).r, 1079);  // Clamped into the source.
  EXPECT_EQ(BackgroundBlurController::Reduce(screen, 1, 1).pixels.size(), 1u);
}

TEST(BackgroundBlurTest, AMiddlePixelAveragesItselfTwiceAndTwoNeighboursEachSide) {
  PixelGrid row = Ramp(9);
  row.At(4, 0).r = 100;
  BackgroundBlurController::BlurImage(row, 3, true);
  // Position 4: ahead 4, 5, 6 and behind 4, 3, 2; position 0 counts only ahead; position 1 has nothing
  // behind but itself, and the last nothing ahead.
  EXPECT_FLOAT_EQ(row.At(4, 0).r, (100 + 5 + 6 + 100 + 3 + 2) / 6.0f);
  EXPECT_FLOAT_EQ(row.At(0, 0).r, (0 + 1 + 2) / 3.0f);
  EXPECT_FLOAT_EQ(row.At(1, 0).r, (1 + 2 + 3 + 1) / 4.0f);
  EXPECT_FLOAT_EQ(row.At(8, 0).r, (8 + 8 + 7 + 6) / 4.0f);
  EXPECT_EQ(row.At(4, 0).a, 1);

  // A vertical pass works on columns and leaves a one-pixel-high row unchanged but opaque.
  PixelGrid column = Ramp(1, 1);
  BackgroundBlurController::BlurImage(column, 3, false);
  EXPECT_EQ(column.At(0, 0).r, 0);
  EXPECT_EQ(column.At(0, 0).a, 1);
}

TEST(BackgroundBlurTest, WithoutARunnerARequestCompletesAtOnceWithNoPicture) {
  BackgroundBlurController::Init(nullptr);
  bool completed = false;
  BackgroundBlurController::MakeBluredTexture([&completed] { completed = true; }, 3);
  EXPECT_TRUE(completed);
  EXPECT_EQ(BackgroundBlurController::GetBluredSprite(false), nullptr);
}

}  // namespace
}  // namespace dotloom
