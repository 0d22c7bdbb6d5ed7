#include "game/coloring/numbers_2d_settings.h"

#include <cmath>
#include <span>

#include "engine/text/font_library.h"

namespace dotloom {
namespace {

// The digits' height in ems of the font, for fitting a digit into its box.
constexpr float kDigitHeightEms = 0.73f;
constexpr char kDigits[] = "0123456789";

struct QualityRow {
  int cellSize, numberWidth, numberHeight;
  const char* gridName;
  const char* suffix;
};
constexpr QualityRow kQualities[] = {
    {30, 9, 12, "grid_cell_30", "_12"}, {50, 15, 20, "grid_cell_50", ""}, {75, 23, 30, "grid_cell_75", "_30"}};

}  // namespace

Numbers2DSettings Numbers2DSettings::GetSettingsByQuality(int quality) {
  const QualityRow& row = kQualities[quality == 0 ? 0 : quality == 2 ? 2 : 1];
  Numbers2DSettings settings;
  settings.CellSize = row.cellSize;
  settings.NumberSize = ShortVector2(row.numberWidth, row.numberHeight);
  settings.GridCellTextureName = CellGrid(quality);
  settings.NumberResourcesSuffix = row.suffix;
  settings.LoadNumbers();
  return settings;
}

std::string Numbers2DSettings::CellGrid(int quality) {
  if (quality > 2) return kQualities[2].gridName;
  return kQualities[quality == 0 ? 0 : quality == 2 ? 2 : 1].gridName;
}

void Numbers2DSettings::LoadNumbers() {
  // The digits come from the game's font, as coverage fitted into the number box; the shader sharpens their edges,
  // so they stay crisp however far the board is zoomed.
  int w = NumberSize.X, h = NumberSize.Y;
  NumberPixels.assign(10, std::vector<float>(static_cast<size_t>(w) * h, 0.0f));
  for (int digit = 0; digit < 10; ++digit) {
    char32_t character = kDigits[digit];
    const FontFace* face = FindFontFace(character, Font{FontWeight::Medium});
    if (!face) continue;
    std::vector<ShapedGlyph> glyphs = face->Shape(std::span<const char32_t>(&character, 1));
    if (glyphs.empty()) continue;
    GlyphRaster raster{.id = glyphs[0].id,
                       .size = static_cast<int>(std::lround(h / kDigitHeightEms * GlyphRaster::kUnitsPerPixel)),
                       .hinted = false};
    GlyphBitmap bitmap = face->Rasterize(raster);
    int offsetX = (w - bitmap.size.x) / 2, offsetY = (h - bitmap.size.y) / 2;
    for (int y = 0; y < bitmap.size.y; ++y) {
      for (int x = 0; x < bitmap.size.x; ++x) {
        int tx = x + offsetX, ty = y + offsetY;
        if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
        NumberPixels[digit][ty * w + tx] = bitmap.coverage[y * bitmap.size.x + x] / 255.0f;
      }
    }
  }
}

std::vector<float> Numbers2DSettings::GridCell() const {
  // The frame of a cell is drawn by the grid layer, so a number's cell holds only its digits.
  return std::vector<float>(static_cast<size_t>(CellSize) * CellSize, 0.0f);
}

std::vector<float> Numbers2DSettings::NumberCell(int number, const std::vector<float>& gridCell) const {
  std::vector<float> cell = gridCell;
  int w = NumberSize.X, h = NumberSize.Y;
  auto stamp = [&](int digit, int x0, int y0) {
    if (NumberPixels.size() != 10) return;
    for (int i = 0; i < h; ++i)
      for (int j = 0; j < w; ++j)
        if (x0 + j < CellSize && y0 + i < CellSize) cell[(y0 + i) * CellSize + x0 + j] = NumberPixels[digit][i * w + j];
  };
  int y0 = (CellSize - h) / 2;
  if (number >= 1 && number <= 9) {
    stamp(number, (CellSize - w) / 2, y0);
  } else if (number >= 10 && number < kFirstNumberWithoutDigits) {
    int x0 = (CellSize - 2 * w - 2) / 2 + 1;
    stamp(number / 10, x0, y0);
    stamp(number % 10, x0 + w, y0);
  }
  return cell;
}

}  // namespace dotloom
