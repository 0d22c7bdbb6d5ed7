// One colouring action of a 2D work, the cells it coloured in order, as stored in the work's step log.
#pragma once

#include <cstdint>
#include <vector>

namespace dotloom {

struct ShortVector2 {
  int16_t X = 0;
  int16_t Y = 0;

  ShortVector2() = default;
  ShortVector2(int16_t x, int16_t y) : X(x), Y(y) {}
  // Wider values are cut to 16 bits, as the stored form holds.
  ShortVector2(int x, int y) : X(static_cast<int16_t>(x)), Y(static_cast<int16_t>(y)) {}

  bool operator==(const ShortVector2&) const = default;
};

struct HistoryStep {
  std::vector<ShortVector2> Vectors;

  // A cell off the board (a negative coordinate) is not kept.
  void Add(ShortVector2 cell) {
    if (cell.X >= 0 && cell.Y >= 0) Vectors.push_back(cell);
  }
  bool operator==(const HistoryStep&) const = default;
};

}  // namespace dotloom
