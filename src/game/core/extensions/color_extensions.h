// Searching and thinning lists of colours.
#pragma once

#include <bit>
#include <span>
#include <vector>

#include "base/color.h"

namespace dotloom {

// Alpha does not count. -1 when there is none.
int IndexOfNonAlloc(std::span<const Color32> colors, Color32 color);

// Keeps the first of each colour. Alpha counts for floats and not for bytes.
std::vector<Color32>& DistinctNonAlloc(std::vector<Color32>& colors);
std::vector<Color>& DistinctNonAlloc(std::vector<Color>& colors);

// For hashed collections, where all four bytes count.
struct Color32Hash {
  size_t operator()(Color32 color) const { return std::bit_cast<uint32_t>(color); }
};

}  // namespace dotloom
