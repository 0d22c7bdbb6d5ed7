/*
 * Arranges children in equal cells, with CellCounts as the one source of columns and rows. Measure
 * turns the counts into the size the group asks for, and ApplyLayout turns them into offsets. Both
 * must use the same counts, or the children would not match the size that was asked for.
 */
#include "engine/ui/layout/grid_layout_group.h"

namespace dotloom {

DOTLOOM_COMPONENT(GridLayoutGroup)

void GridLayoutGroup::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("cellSize", m_cellSize)("spacing", m_spacing)("columns", m_columns)("rows", m_rows);
}

Vec2i GridLayoutGroup::CellCounts(int children) const {
  // Keeps rounding from costing a column when the cells fill the width exactly.
  constexpr float kSlack = 0.001f;
  // A row of n cells has n - 1 gaps, so one spacing is added to the width: with cells of 100 and
  // gaps of 10, a width of 320 gives 330 / 110 = 3.
  const int fitting = FloorToInt((InnerSize(Axis::Horizontal) + m_spacing.x + kSlack) / (m_cellSize.x + m_spacing.x));
  // Columns win over rows if both are set. At least one cell per line keeps the division below
  // from a zero.
  const int lineLength = m_columns > 0 ? m_columns : m_rows > 0 ? m_rows : std::max(1, fitting);
  const int lines = CeilToInt(static_cast<double>(children) / lineLength);
  // A line that is not full counts only its children, so alignment works on the cells in use.
  const int used = std::min(lineLength, children);
  return FillsByColumn() ? Vec2i(lines, used) : Vec2i(used, lines);
}

float GridLayoutGroup::Extent(Axis axis, int cells) const {
  const int index = Index(axis);
  return cells > 0 ? static_cast<float>(cells) * (m_cellSize[index] + m_spacing[index]) - m_spacing[index] : 0;
}

LayoutSizes GridLayoutGroup::Measure(Axis axis) {
  const int children = static_cast<int>(LayoutChildren().size());
  const auto size = [&](int cells) { return GetPadding().Total(axis) + Extent(axis, cells); };
  // The width is still being decided, so fitting cells to it would be circular. The group asks for
  // one column at least and a roughly square grid at best: 10 children prefer 4 columns.
  if (axis == Axis::Horizontal && m_columns <= 0 && m_rows <= 0) {
    return {size(1), size(CeilToInt(std::sqrt(children))), LayoutSizes::kUnset};
  }
  const float fixed = size(CellCounts(children)[Index(axis)]);
  return {fixed, fixed, LayoutSizes::kUnset};
}

void GridLayoutGroup::ApplyLayout(Axis axis) {
  const auto children = LayoutChildren();
  const Vec2i counts = CellCounts(static_cast<int>(children.size()));
  const int index = Index(axis);
  const float start = StartOffset(axis, Extent(axis, counts[index]));
  int place = 0;
  for (const auto& child : children) {
    // These are whole-number divisions. With 3 columns, place 4 lands in column 1, row 1, counted
    // from 0.
    const Vec2 cell =
        FillsByColumn() ? Vec2(place / counts.y, place % counts.y) : Vec2(place % counts.x, place / counts.x);
    PlaceChild(*child, axis, start + cell[index] * (m_cellSize[index] + m_spacing[index]), m_cellSize[index]);
    ++place;
  }
}

}  // namespace dotloom
