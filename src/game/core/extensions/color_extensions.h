// Searching and thinning lists of colours.
#pragma once

#include <bit>
#include <span>
#include <vector>

#include "base/color.h"

namespace dotloom {

namespace ColorsExtensions {

constexpr Color WithAlpha(Color color, float alpha) { return color.WithAlpha(alpha); }

// Alpha does not count. -1 when there is none.
int IndexOfNonAlloc(std::span<const Color32> colors, Color32 color);

// Keeps the first of each colour. Alpha counts for floats and not for bytes.
std::vector<Color32>& DistinctNonAlloc(std::vector<Color32>& colors);
std::vector<Color>& DistinctNonAlloc(std::vector<Color>& colors);

}  // namespace ColorsExtensions

// Hash and equality for hashed collections, where all four bytes count.
struct Color32EqualityComparer {
  size_t operator()(Color32 color) const { return std::bit_cast<uint32_t>(color); }
  bool operator()(Color32 a, Color32 b) const { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
};

}  // namespace dotloom
