#include "game/coloring/board/camera_rules.h"

#include <gtest/gtest.h>

namespace dotloom::board {
namespace {

void ExpectRect(const Rect& rect, float minX, float maxX, float minY, float maxY) {
  EXPECT_NEAR(rect.x, minX, 1e-4);
  EXPECT_NEAR(rect.x + rect.width, maxX, 1e-4);
  EXPECT_NEAR(rect.y, minY, 1e-4);
  EXPECT_NEAR(rect.y + rect.height, maxY, 1e-4);
}

TEST(CameraRules, BoundsOfATallPicture) {
  CameraBounds bounds = ComputeBounds(10, 30);
  ExpectRect(bounds.m_zeroBounds, -1.0f / 3, 1.0f / 3, -0.85f, 1.15f);
  ExpectRect(bounds.m_bounds, -0.43333f, 0.43333f, -1.175f, 1.475f);
}

TEST(CameraRules, ClampCentresALargerViewAndShiftsASmallerOne) {
  Rect bounds{-1, -1, 2, 2};
  ExpectRect(ClampRectInBounds({5, 0, 4, 1}, bounds), -2, 2, 0, 1);                 // Wider: centred on x.
  ExpectRect(ClampRectInBounds({-1.5f, -0.5f, 1, 1}, bounds), -1, 0, -0.5f, 0.5f);  // Shifted in on x...
  ExpectRect(ClampRectInBounds({0, 0.5f, 1, 1}, bounds), 0, 1, 0, 1);               // ...and down on y.
}

TEST(CameraRules, ZoomClampAndFades) {
  EXPECT_FLOAT_EQ(ClampZoom(0.5f, 4), 1);
  EXPECT_FLOAT_EQ(ClampZoom(9, 4), 4);
  EXPECT_FLOAT_EQ(ClampZoom(2, 0.5f), 0.5f);  // A maximum below 1 wins.

  // Mystery cover between 30 % and 80 % of the zoom range of 1..11.
  EXPECT_FLOAT_EQ(MysteryAlpha(1 + 10 * 0.3f, 11, 30, 80), 1);
  EXPECT_NEAR(MysteryAlpha(1 + 10 * 0.55f, 11, 30, 80), 0.5f, 1e-5);
  EXPECT_FLOAT_EQ(MysteryAlpha(1 + 10 * 0.9f, 11, 30, 80), 0);
  EXPECT_FLOAT_EQ(MysteryAlpha(5, 1, 30, 80), 1);  // Not laid out yet.

  float m = 10;
  EXPECT_FLOAT_EQ(GreyAlpha(1, m), 1);
  EXPECT_FLOAT_EQ(GreyAlpha(1 + 0.05f * (m - 1) + 0.5f * m, m), 0);
  float half = GreyAlpha(1 + 0.05f * (m - 1) + 0.25f * m, m);
  EXPECT_NEAR(half, 0.0625f, 1e-5);
}

}  // namespace
}  // namespace dotloom::board
