// The bomb's discs, one per picture size, and the cells that the bomb and the lasso colour.
#pragma once

#include <vector>

namespace dotloom {

class BoosterHelper2D {
 public:
  using Matrix = std::vector<std::vector<int>>;  // [i][j]: i runs along x, j along y; above 0 takes part.

  static const Matrix& m_bombMatrix11();
  static const Matrix& m_bombMatrix14();  // 15 x 15, its last row and column empty.
  static const Matrix& m_bombMatrix17();
  // Small pictures get the small disc, pictures over 110 cells each way the large one.
  static const Matrix& SetTextureSize(int width, int height);
};

}  // namespace dotloom
