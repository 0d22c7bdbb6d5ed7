/*
 * Parses curves from text and checks their values, the texts that are refused and how added keys
 * are kept in order.
 */
#include "engine/tween/curve.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(Curve, FollowsItsKeys) {
  // Keys without slopes or an ease are smoothed: 3 * 0.25² - 2 * 0.25³ = 0.15625. An ease belongs
  // to the key it leads to: halfway to "3 0 InQuad", a quarter of the way from 10 to 0 is done,
  // which gives 7.5.
  const struct {
    const char* text;
    float time, value;
  } cases[] = {
      {"0 0; 1 1", 0.25f, 0.15625f},
      {"1 5; 3 9", -4, 5},
      {"1 5; 3 9", 8, 9},
      {"1 5 2; 3 9 2", 1.5f, 6},          // Slopes along the chord make a straight line.
      {"0 0 9 0; 2 4 4 9", 1.5f, 2.25f},  // The slopes of x squared.
      {"0 0; 1 10 Linear; 3 0 InQuad", 2, 7.5f},
      {"OutQuad", 0.5f, 0.75f},
      {"OutSine", 1 / 3.0f, 0.5f},
      {"InOutCubic", 0.75f, 0.9375f},
      {"OutBack", 0.58f, 1.1f},
  };
  for (const auto& [text, time, value] : cases) {
    EXPECT_NEAR(Curve::Parse(text).value().Evaluate(time), value, 1e-4) << text;
  }
}

TEST(Curve, RefusesMalformedText) {
  for (const char* text : {"", "1", "0 0;; 1 1", "1 0; 0 1", "0 0; 0 1", "0 nan", "0 1x", "0 0 1 Linear", "0 Linear 0",
                           "0 0 0 0 0", "Wobble"}) {
    EXPECT_FALSE(Curve::Parse(text)) << text;
  }
}

TEST(Curve, SortsAndReplacesAddedKeys) {
  Curve curve = Curve::Linear(0, 0, 4, 8);
  curve.AddKey({2, 100});
  curve.AddKey({2, 2});
  EXPECT_EQ(curve.Keys().size(), 3u);
  // Midway between the keys (2, 2) and (4, 8); the replaced value 100 leaves no trace.
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 5);
}

}  // namespace
}  // namespace dotloom
