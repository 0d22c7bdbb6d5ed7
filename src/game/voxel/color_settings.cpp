/*
 * Reduces a palette to its distinct colours once, at construction, and answers lookups from colour
 * to position and back out of that one list; the tolerance in Same decides both the merging and
 * the search.
 */
#include "game/voxel/color_settings.h"

#include <algorithm>

namespace dotloom {

namespace {

constexpr float kLumaShare = 0.5f;
constexpr float kLumaLift = 0.4f;

}  // namespace

ColorSettings::ColorSettings(std::span<const Color> palette) {
  for (const Color color : palette) {
    if (std::ranges::none_of(colors, [&](Color kept) { return Same(kept, color); })) colors.push_back(color);
  }
  // Removed after the merge, so these three hold no position and the colours behind them move
  // down.
  std::erase_if(colors, [](Color c) { return c == kOpaqueWhite || c == kExcludedGrey || c == kClearBlack; });
}

bool ColorSettings::Same(Color a, Color b) {
  const Color d = a - b;
  // One 8-bit step in a single channel gives (1/255)², about 1.5e-5, so neighbouring shades stay
  // apart.
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < kSameColor;
}

Color ColorSettings::Grey(Color color) {
  // Squeezes luma into a pale band: 0 gives 0.4 and 1 gives 0.9.
  const float l = color.Grayscale() * kLumaShare + kLumaLift;
  return {l, l, l, 1};
}

int ColorSettings::GetNumberByColor(Color color) const {
  if (Same(color, kOpaqueWhite)) return -1;
  const auto found = std::ranges::find_if(colors, [&](Color kept) { return Same(kept, color); });
  return found == colors.end() ? 0 : static_cast<int>(found - colors.begin());
}

Color ColorSettings::GetColorByIndex(int position) const {
  if (position == -1) return kOpaqueWhite;
  return position >= 0 && position < Count() ? colors[position] : kClearBlack;
}

}  // namespace dotloom
