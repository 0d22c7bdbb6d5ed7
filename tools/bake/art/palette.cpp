/*
 * Reduces the colours of a raster and measures how far apart colours look. Distances are taken in
 * Lab space and ignore alpha. MergeColors counts the colours, thins them to a palette whose
 * members stand apart, and moves each pixel to its nearest member; ReserveWhite shifts near-whites
 * to a fixed light tone. Clear pixels are neither counted nor changed.
 */
#include "bake/art/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <map>

namespace dotloom::bake {
namespace {

constexpr Color32 kLightest{237, 240, 248, 255};
// A colour of so few cells is worth a button only when it stands well apart, as an eye does.
constexpr int kFewCells = 3;
constexpr double kFewCellsSpacing = 3;
constexpr double kSpacingStep = 0.5;

uint32_t Key(Color32 color) { return color.r << 24 | color.g << 16 | color.b << 8 | color.a; }

// The standard conversion from sRGB, with a D65 white.
glm::dvec3 ToLab(Color32 color) {
  // Built once, since a channel has only 256 values and the power is slow.
  static const auto linear = [] {
    std::array<double, 256> table;
    for (size_t i = 0; i < table.size(); ++i) {
      const double value = i / 255.0;
      table[i] = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }
    return table;
  }();
  const auto curve = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
  const glm::dvec3 rgb{linear[color.r], linear[color.g], linear[color.b]};
  // Dividing by the white point brings white to about 1 on each axis, hence lightness 100 and no
  // tint.
  const double x = curve(glm::dot(rgb, {0.4124, 0.3576, 0.1805}) / 0.9505);
  const double y = curve(glm::dot(rgb, {0.2126, 0.7152, 0.0722}));
  const double z = curve(glm::dot(rgb, {0.0193, 0.1192, 0.9505}) / 1.089);
  return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

// Asks `replace` once for each colour that is not clear.
template <typename Replace>
void Recolor(Raster& raster, Replace replace) {
  // Remembers each answer, so the costly distance work runs once per distinct colour and not per
  // pixel.
  std::map<uint32_t, Color32> known;
  for (auto& pixel : raster.pixels) {
    if (pixel.a == 0) continue;
    const auto [entry, isNew] = known.try_emplace(Key(pixel));
    if (isNew) entry->second = replace(pixel);
    pixel = entry->second;
  }
}

std::vector<ColorUse> SpacedColors(const std::vector<ColorUse>& colors, double spacing) {
  std::vector<ColorUse> kept;
  for (const auto& use : colors) {
    // At a spacing of 4, a colour of 3 cells must lie 12 from those already kept, one of 4 cells
    // only 4.
    const double needed = use.cells <= kFewCells ? spacing * kFewCellsSpacing : spacing;
    const auto isNear = [&](const ColorUse& other) { return Distance(use.color, other.color) < needed; };
    if (std::ranges::none_of(kept, isNear)) kept.push_back(use);
  }
  return kept;
}

}  // namespace

double Distance(Color32 a, Color32 b) { return glm::distance(ToLab(a), ToLab(b)); }

double Lightness(Color32 color) { return ToLab(color).x; }

Color32 Mix(Color32 from, Color32 to, double share) {
  // Rounds to nearest: a quarter of the way from 10 to 20 is 12.5, which gives 13. Alpha stays
  // that of the first colour.
  const auto mix = [&](double a, double b) { return static_cast<uint8_t>(std::lround(std::lerp(a, b, share))); };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), from.a};
}

std::vector<ColorUse> CountColors(const Raster& raster) {
  std::map<uint32_t, ColorUse> uses;
  for (const auto pixel : raster.pixels) {
    if (pixel.a != 0) ++uses.try_emplace(Key(pixel), ColorUse{pixel}).first->second.cells;
  }
  std::vector<ColorUse> colors;
  for (const auto& [key, use] : uses) colors.push_back(use);
  // Most used first, because SpacedColors favours whatever comes earlier. Ties stay in key order,
  // so the result is repeatable.
  std::ranges::stable_sort(colors, std::greater(), &ColorUse::cells);
  return colors;
}

void ApplyPalette(Raster& raster, const std::vector<ColorUse>& palette) {
  Recolor(raster, [&](Color32 color) {
    // On equal distances the earlier palette entry wins. The palette must not be empty if any
    // pixel is not clear.
    return std::ranges::min(palette, {}, [&](const ColorUse& use) { return Distance(use.color, color); }).color;
  });
}

void MergeColors(Raster& raster, size_t limit) {
  const auto colors = CountColors(raster);
  double spacing = kDistinct;
  // Each wider try thins the full list again, not the last palette.
  auto palette = SpacedColors(colors, spacing);
  while (palette.size() > limit) palette = SpacedColors(colors, spacing += kSpacingStep);
  ApplyPalette(raster, palette);
}

void ReserveWhite(Raster& raster) {
  Recolor(raster, [](Color32 color) { return Distance(color, kWhite) < kDistinct ? kLightest : color; });
}

}  // namespace dotloom::bake
