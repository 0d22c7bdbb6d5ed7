/*
 * Renders a drawing at several samples per cell, reduces its colours and lets the samples of each
 * cell vote for one colour. The sprite functions then trim, mirror, shade or outline such a
 * raster, each returning a new one and leaving its argument unchanged. They tell drawn cells from
 * clear ones by alpha alone and rely on reads outside the grid being clear, so a sprite that
 * touches its border needs no special case.
 */
#include "bake/art/pixel_art.h"

#include <algorithm>
#include <array>

#include "bake/art/palette.h"
#include "bake/art/svg.h"

namespace dotloom::bake {
namespace {

constexpr int kSamples = 4;  // Along each side of a cell.
constexpr size_t kMaxDrawingColors = 48;
constexpr uint8_t kHalfOpaque = 128;

// Votes are weighted so that eyes, whiskers and thin legs outlive the areas around them.
constexpr double kDetailShare = 0.04;
// With 9 samples of a broad colour and 7 of a detail, the scores are 9 and 10.5, so the detail
// wins the cell. With 9 clear and 7 broad samples they are 6.75 and 7, so the cell is drawn.
constexpr double kDetailWeight = 1.5;
constexpr double kClearWeight = 0.75;

constexpr double kLargeAreaShare = 0.07;
constexpr int kCellsPerShadowCell = 20;
constexpr Color32 kShadow{74, 32, 96, 255};
constexpr Color32 kLight{255, 250, 220, 255};
constexpr Color32 kInk{35, 22, 58, 255};
constexpr double kShadowStrength = 0.2;
constexpr double kLightStrength = 0.32;
constexpr double kInkStrength = 0.58;
constexpr size_t kMaxTones = 3;

constexpr std::array<std::array<int, 2>, 4> kSides = {{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};

// The colours that cover at least `share` of what is drawn, most used first.
std::vector<Color32> ColorsCovering(const Raster& raster, double share) {
  const auto drawn = std::ranges::count_if(raster.pixels, [](Color32 pixel) { return pixel.a != 0; });
  std::vector<Color32> colors;
  for (const auto& use : CountColors(raster)) {
    if (use.cells >= drawn * share) colors.push_back(use.color);
  }
  return colors;
}

bool Holds(const std::vector<Color32>& colors, Color32 color) {
  return std::ranges::find(colors, color) != colors.end();
}

// A tie goes to the darker colour, never to the first met, which would make a face's two eyes differ.
Color32 Vote(const Raster& fine, int cellX, int cellY, const std::vector<Color32>& broad) {
  std::array<Color32, kSamples * kSamples> samples;
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = fine.Get(cellX * kSamples + i % kSamples, cellY * kSamples + i / kSamples);
  }
  // The first sample replaces this, since even a single clear one scores 0.75.
  Color32 winner;
  double best = 0;
  for (const auto color : samples) {
    const double weight = color.a == 0 ? kClearWeight : Holds(broad, color) ? 1 : kDetailWeight;
    const double score = weight * std::ranges::count(samples, color);
    if (score > best || (score == best && color != winner && Lightness(color) < Lightness(winner))) {
      winner = color;
      best = score;
    }
  }
  return winner;
}

}  // namespace

Raster Pixelate(std::string_view svg, int width, int height) {
  Raster fine = RenderSvg(svg, width * kSamples, height * kSamples, Edges::Crisp);
  // Alpha 127 becomes clear and 128 opaque. Clear samples also lose their red, green and blue,
  // because Vote compares whole colours and would otherwise split them into several candidates.
  for (auto& pixel : fine.pixels) pixel = pixel.a < kHalfOpaque ? Color32{} : Color32{pixel.r, pixel.g, pixel.b, 255};
  MergeColors(fine, kMaxDrawingColors);
  // Measured after the merge, so that shades folded together count as one area.
  const auto broad = ColorsCovering(fine, kDetailShare);
  Raster cells(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) cells.At(x, y) = Vote(fine, x, y, broad);
  }
  return cells;
}

Raster Trimmed(const Raster& sprite) {
  // The right and bottom bounds lie one past the last drawn cell: columns 2 to 5 give left 2,
  // right 6 and width 4. A sprite with nothing drawn keeps left above right, and the clamp below
  // makes it 0 by 0.
  int left = sprite.width, top = sprite.height, right = 0, bottom = 0;
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      if (sprite.Get(x, y).a == 0) continue;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = y + 1;
    }
  }
  Raster trimmed(std::max(0, right - left), std::max(0, bottom - top));
  trimmed.Draw(sprite, -left, -top);
  return trimmed;
}

Raster Mirrored(const Raster& sprite) {
  Raster mirrored = sprite;
  for (auto row = mirrored.pixels.begin(); row != mirrored.pixels.end(); row += sprite.width) {
    std::reverse(row, row + sprite.width);
  }
  return mirrored;
}

Raster Shaded(const Raster& sprite) {
  const auto large = ColorsCovering(sprite, kLargeAreaShare);
  // A longest side of 48 cells gives depth 2 and rim 1; 60 gives 3 and 2.
  const int depth = std::max(1, std::max(sprite.width, sprite.height) / kCellsPerShadowCell);
  const int rim = (depth + 1) / 2;
  const auto isClear = [&](int x, int y) { return sprite.Get(x, y).a == 0; };
  Raster shaded = sprite;
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      Color32& cell = shaded.At(x, y);
      if (!Holds(large, cell)) continue;
      const bool facesLight = isClear(x - rim, y - rim) || isClear(x, y - 1);
      const bool facesAway = isClear(x + depth, y + depth) || isClear(x, y + 1);
      // Parts so thin that both sides face an edge, such as a line one cell high, keep their
      // colour. Clearness is read from the unshaded sprite, so the order of cells does not matter.
      if (facesAway && !facesLight) cell = Mix(cell, kShadow, kShadowStrength);
      if (facesLight && !facesAway) cell = Mix(cell, kLight, kLightStrength);
    }
  }
  return shaded;
}

Raster Outlined(const Raster& sprite) {
  // The line takes its tones from the main colours alone, or each detail that meets the edge would add a number.
  Raster tones = sprite;
  auto main = CountColors(sprite);
  main.resize(std::min(main.size(), kMaxTones));
  ApplyPalette(tones, main);

  Raster outlined(sprite.width + 2, sprite.height + 2);
  for (int y = 0; y < outlined.height; ++y) {
    for (int x = 0; x < outlined.width; ++x) {
      // Where several neighbours are drawn, the last in kSides sets the tone, so reordering that
      // table changes outlines. Diagonals are not looked at, which leaves outer corners open.
      for (const auto [dx, dy] : kSides) {
        const Color32 inside = tones.Get(x - 1 + dx, y - 1 + dy);
        if (inside.a != 0) outlined.At(x, y) = Mix(inside, kInk, kInkStrength);
      }
    }
  }
  // Drawn last, because the loop also tones cells that the sprite itself covers.
  outlined.Draw(sprite, 1, 1);
  return outlined;
}

}  // namespace dotloom::bake
