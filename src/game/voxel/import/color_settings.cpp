/*
 * Builds a two-way table between colours and numbers: the constructor fills the list and the map
 * once, and both lookups only read them.
 */
#include "game/voxel/import/color_settings.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace dotloom::VoxDLL {
namespace {

// Below this summed square of channel differences, a colour counts as white.
constexpr float kSameColor = 9.99999944e-11f;

constexpr Color kExcluded[] = {Color::White(), ColorSettings::kExcludedGrey, Color::Clear()};

float SquaredDistance(Color a, Color b) {
  const Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a;
}

}  // namespace

size_t ColorSettings::ColorHash::operator()(const Color& color) const {
  uint32_t bits[4];
  std::memcpy(bits, &color, sizeof bits);
  size_t hash = 0;
  // The order of the channels matters here, so colours with swapped channels usually hash apart.
  for (const uint32_t part : bits) hash = hash * 1000003u ^ std::hash<uint32_t>()(part);
  return hash;
}

ColorSettings::ColorSettings(const VoxPalette& palette) {
  for (const Color& color : palette) {
    // Keeps the first occurrence, so numbers follow the palette's order.
    if (std::ranges::find(colors, color) == colors.end()) colors.push_back(color);
  }
  // Erased before numbering, so the numbers have no gaps: white, red, red, blue gives red 0 and
  // blue 1.
  std::erase_if(colors, [](const Color& color) { return std::ranges::find(kExcluded, color) != std::end(kExcluded); });
  for (size_t i = 0; i < colors.size(); ++i) dicColors.emplace(colors[i], static_cast<int>(i));
}

int ColorSettings::GetNumberByColor(Color color) const {
  // White is not in the map, so without this test it would come out as 0, the first colour's
  // number.
  if (SquaredDistance(color, Color::White()) < kSameColor) return -1;
  const auto found = dicColors.find(color);
  return found == dicColors.end() ? 0 : found->second;
}

Color ColorSettings::GetColorByIndex(int index) const {
  if (index == -1) return Color::White();
  if (index >= 0 && static_cast<size_t>(index) < colors.size()) return colors[index];
  return Color::Clear();
}

}  // namespace dotloom::VoxDLL
