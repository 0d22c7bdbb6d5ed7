// The number bitmaps that the board's cells show, drawn from the game's font at each texture quality.
#pragma once

#include <string>
#include <vector>

#include "game/saves/history_step.h"

namespace dotloom {

// Numbers from this one on show the plain grid cell, which is blank.
constexpr int kFirstNumberWithoutDigits = 100;

// The number bitmaps and grid cell of one texture quality.
struct Numbers2DSettings {
  int CellSize = 50;
  ShortVector2 NumberSize{15, 20};
  std::string GridCellTextureName = "grid_cell_50";
  std::string NumberResourcesSuffix;
  std::vector<std::vector<float>> NumberPixels;  // Ten alpha images of NumberSize, rows bottom first.

  static Numbers2DSettings GetSettingsByQuality(int quality);
  static std::string CellGrid(int quality);
  void LoadNumbers();
  // The cell image of a number: the grid cell with its digits centred; from 100 on the plain grid cell.
  std::vector<float> NumberCell(int number, const std::vector<float>& gridCell) const;
  // The grid cell image: a thin frame, as alpha.
  std::vector<float> GridCell() const;
};

}  // namespace dotloom
