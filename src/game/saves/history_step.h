// One colouring action of the board as its step log and the time-lapse replay know it: the cells it coloured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

namespace Nrbf {
class Members;
}

// One cell, counted from the texture origin.
struct ShortVector2 {
  static constexpr std::string_view kClassName = "ShortVector2";

  ShortVector2() = default;
  ShortVector2(int16_t x, int16_t y) : X(x), Y(y) {}
  // Keeps only the low 16 bits of each.
  ShortVector2(int32_t x, int32_t y) : X(static_cast<int16_t>(x)), Y(static_cast<int16_t>(y)) {}

  void Describe(Nrbf::Members& members);
  // "X:Y", as the step log holds it.
  std::string ToString() const;
  bool operator==(const ShortVector2&) const = default;

  int16_t X = 0;
  int16_t Y = 0;
};

// The one cell of a tap, or the cells of one bomb or one lasso, in the order they were added.
struct HistoryStep {
  static constexpr std::string_view kClassName = "HistoryStep";

  // Ignores an absent cell and one with a negative coordinate.
  void Add(std::optional<ShortVector2> cell);
  void Describe(Nrbf::Members& members);
  // A line of the step log: each cell followed by ";". A step without cells is the empty line.
  std::string ToString() const;
  bool operator==(const HistoryStep&) const = default;

  std::vector<ShortVector2> Vectors;
};

}  // namespace dotloom
