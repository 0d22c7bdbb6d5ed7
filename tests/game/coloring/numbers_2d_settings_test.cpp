/*
 * Checks where digits land inside a number cell, how quality picks cell settings and grid names,
 * and how atlas edges spread into their padding. The digit test paints its own flat digit images
 * into the settings, so that a single pixel read back from the cell tells which digit covers it.
 */
#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "game/coloring/numbers_2d_settings.h"
#include "game/coloring/runtime_atlas_padding_bleed.h"

namespace dotloom {
namespace {

// The first column and row that the number's digits cover in its cell; digit d is a solid box of value d + 1.
struct Placement {
  int quality, number;
  std::vector<std::pair<int, int>> corners;  // Bottom left corner of each digit, left to right.
};

TEST(Numbers2DSettings, DigitsSitCentredInTheirCell) {
  for (const Placement& c :
       std::vector<Placement>{{1, 10, {{10, 15}, {25, 15}}}, {0, 7, {{10, 9}}}, {2, 42, {{14, 22}, {37, 22}}}}) {
    Numbers2DSettings settings = Numbers2DSettings::GetSettingsByQuality(c.quality);
    int w = settings.NumberSize.X, h = settings.NumberSize.Y, side = settings.CellSize;
    // Digit 0 becomes 0.1 and digit 9 becomes 1.0, so that even a zero stands out from the empty
    // cell value 0.
    for (int d = 0; d < 10; ++d) settings.NumberPixels[d].assign(static_cast<size_t>(w) * h, (d + 1) / 10.0f);
    std::vector<float> cell = settings.NumberCell(c.number, settings.GridCell());
    std::string digits = std::to_string(c.number);
    for (size_t i = 0; i < c.corners.size(); ++i) {
      auto [x, y] = c.corners[i];
      float value = (digits[i] - '0' + 1) / 10.0f;
      EXPECT_FLOAT_EQ(cell[y * side + x], value) << c.number << " digit " << i;
      EXPECT_FLOAT_EQ(cell[(y + h - 1) * side + x + w - 1], value) << c.number << " digit " << i;
      // The column before the first digit must still be empty, or the box began too early. The x >
      // 0 guard keeps x - 1 from reading the end of the row before.
      if (x > 0 && i == 0) EXPECT_FLOAT_EQ(cell[y * side + x - 1], 0) << c.number;
    }
  }
  Numbers2DSettings settings = Numbers2DSettings::GetSettingsByQuality(1);
  std::vector<float> grid = settings.GridCell();
  EXPECT_EQ(settings.NumberCell(100, grid), grid);  // From 100 on, no digits.
}

TEST(Numbers2DSettings, QualityRowsAndGridNames) {
  EXPECT_EQ(Numbers2DSettings::GetSettingsByQuality(0).CellSize, 30);
  // The two lookups treat quality 5 differently: the settings give a cell of 50, while the grid
  // name ends in 75.
  EXPECT_EQ(Numbers2DSettings::GetSettingsByQuality(5).CellSize, 50);
  EXPECT_EQ(Numbers2DSettings::CellGrid(5), "grid_cell_75");
  EXPECT_EQ(Numbers2DSettings::CellGrid(-1), "grid_cell_50");
}

TEST(RuntimeAtlasPaddingBleed, EdgesReachIntoThePaddingAndWrap) {
  EXPECT_EQ(RuntimeAtlasPaddingBleed::OffsetPos(-1, 0, 8), 7);
  // 7 + 2 is 9, which wraps in a size of 8 to 1.
  EXPECT_EQ(RuntimeAtlasPaddingBleed::OffsetPos(7, 2, 8), 1);
  Texture atlas(8, 8, PixelFormat::Rgba);
  atlas.SetPixel(1, 1, {255, 0, 0, 255});
  atlas.SetPixel(2, 1, {0, 255, 0, 255});
  // The region starts at (1, 1) and is two pixels wide and one high, so the red and green pixels
  // are its left and right ends.
  RuntimeAtlasPaddingBleed::BleedEdges(atlas, 2, {{1, 1, 2, 1}});
  EXPECT_EQ(atlas.GetPixel(0, 1), (Color32{255, 0, 0, 255}));  // Left column.
  EXPECT_EQ(atlas.GetPixel(3, 1), (Color32{0, 255, 0, 255}));  // Right column.
  EXPECT_EQ(atlas.GetPixel(2, 2), (Color32{0, 255, 0, 255}));  // Above.
  EXPECT_EQ(atlas.GetPixel(0, 0), (Color32{255, 0, 0, 255}));  // Corner.
}

}  // namespace
}  // namespace dotloom
