// The three ways the board compares colours. Each rule of the board names the one it uses, and they are kept apart on
// purpose: a palette is built by exact bytes, counts match red, green and blue, and states read as floats.
#pragma once

#include <cmath>

#include "base/color.h"

namespace dotloom::board {

constexpr Color32 kPureWhite{255, 255, 255, 255};
constexpr Color32 kOpenCell{255, 255, 255, 0};
// Counts and completion see a cell as coloured above this alpha; the percentage uses kPercentAlpha.
constexpr int kColouredAlpha = 230;
constexpr float kPercentAlpha = 0.9f;
constexpr float kFloatEqualLimit = 1e-10f;

inline bool RgbEqual(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool FloatEqual(Color a, Color b) {
  Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kFloatEqualLimit;
}

// Clamped to 0..1, then scaled to 0..255 with halves rounded to even.
inline Color32 ToBytes(Color c) {
  auto channel = [](float v) {
    float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<uint8_t>(std::nearbyint(clamped * 255.0f));
  };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

inline uint32_t RgbKey(Color32 c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }
inline uint32_t ExactKey(Color32 c) { return RgbKey(c) << 8 | c.a; }

}  // namespace dotloom::board
