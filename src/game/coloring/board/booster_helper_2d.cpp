/*
 * Builds the bomb's three disc masks from per-column ranges and picks one by picture size. Each
 * mask is made on its first request and then shared, so the references handed out stay valid and
 * callers may keep a pointer to one.
 */
#include "game/coloring/board/booster_helper_2d.h"

#include <array>
#include <utility>

namespace dotloom {
namespace {

constexpr int kSmallPictureSide = 60;
constexpr int kLargePictureSide = 110;

// One column of a disc: the dy range it covers for its dx, rows counted upwards.
using Column = std::pair<int, int>;
// Low lies above high, so the loop in Build runs zero times and the column stays empty.
constexpr Column kNone{1, 0};

// Offsets are shifted by half the side to become row indices: with side 15, half is 7 and {-7, 6}
// fills rows 0 to 13. Nothing is bounds-checked, so there may be no more columns than the side,
// and ranges must fit it.
BoosterHelper2D::Matrix Build(int side, std::initializer_list<Column> columns) {
  BoosterHelper2D::Matrix matrix(side, std::vector<int>(side, 0));
  int half = side / 2;
  int i = 0;
  for (auto [low, high] : columns) {
    for (int dy = low; dy <= high; ++dy) matrix[i][dy + half] = 1;
    ++i;
  }
  return matrix;
}

}  // namespace

const BoosterHelper2D::Matrix& BoosterHelper2D::m_bombMatrix11() {
  static const Matrix m =
      Build(11, {{-1, 1}, {-3, 3}, {-4, 4}, {-4, 4}, {-5, 5}, {-5, 5}, {-5, 5}, {-4, 4}, {-4, 4}, {-3, 3}, {-1, 1}});
  return m;
}

const BoosterHelper2D::Matrix& BoosterHelper2D::m_bombMatrix14() {
  static const Matrix m = Build(15, {{-2, 1},
                                     {-4, 2},
                                     {-5, 4},
                                     {-6, 5},
                                     {-6, 5},
                                     {-7, 6},
                                     {-7, 6},
                                     {-7, 6},
                                     {-7, 6},
                                     {-6, 5},
                                     {-6, 5},
                                     {-5, 4},
                                     {-4, 2},
                                     {-2, 1},
                                     kNone});
  return m;
}

const BoosterHelper2D::Matrix& BoosterHelper2D::m_bombMatrix17() {
  static const Matrix m = Build(17, {{-2, 2},
                                     {-4, 4},
                                     {-5, 5},
                                     {-6, 6},
                                     {-7, 7},
                                     {-7, 7},
                                     {-8, 8},
                                     {-8, 8},
                                     {-8, 8},
                                     {-8, 8},
                                     {-8, 8},
                                     {-7, 7},
                                     {-7, 7},
                                     {-6, 6},
                                     {-5, 5},
                                     {-4, 4},
                                     {-2, 2}});
  return m;
}

const BoosterHelper2D::Matrix& BoosterHelper2D::SetTextureSize(int width, int height) {
  // Both sides must be within the small limit, and below both must exceed the large one. So 60 x
  // 60 gets the small disc, while 61 x 40 and 200 x 50 fall through to the middle one.
  if (width <= kSmallPictureSide && height <= kSmallPictureSide) return m_bombMatrix11();
  if (width > kLargePictureSide && height > kLargePictureSide) return m_bombMatrix17();
  return m_bombMatrix14();
}

}  // namespace dotloom
