/*
 * Places children row by row in columns of set widths, with each row as high as its tallest child
 * needs. Tracks gives the column widths or row heights, and both Measure and ApplyLayout start
 * from it, so the size asked for matches the placement.
 */
#include "engine/ui/layout/table_layout_group.h"

#include <numeric>

namespace dotloom {

DOTLOOM_COMPONENT(TableLayoutGroup)

void TableLayoutGroup::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("columnWidths", m_columnWidths)("columnSpacing", m_spacing.x);
  fields("rowSpacing", m_spacing.y)("minRowHeight", m_minRowHeight);
}

std::vector<float> TableLayoutGroup::Tracks(Axis axis) const {
  // Without columns the result is empty for either axis, which also keeps the remainder below from
  // dividing by zero.
  if (axis == Axis::Horizontal || m_columnWidths.empty()) return m_columnWidths;
  std::vector<float> heights;
  size_t place = 0;
  for (const auto& child : LayoutChildren()) {
    // The first child of a row opens its track, so back() has an element to raise. Preferred
    // heights of 20, 35 and 10 with a minimum of 24 give a row of 35.
    if (place++ % m_columnWidths.size() == 0) heights.push_back(m_minRowHeight);
    heights.back() = std::max(heights.back(), LayoutSizesOf(*child, axis).preferred);
  }
  return heights;
}

float TableLayoutGroup::Extent(Axis axis, const std::vector<float>& tracks) const {
  if (tracks.empty()) return 0;
  // The sum starts from the gaps: columns of 50 and 80 with a spacing of 10 take 140.
  return std::accumulate(tracks.begin(), tracks.end(), m_spacing[Index(axis)] * static_cast<float>(tracks.size() - 1));
}

LayoutSizes TableLayoutGroup::Measure(Axis axis) {
  const float size = GetPadding().Total(axis) + Extent(axis, Tracks(axis));
  return {size, size, 0};
}

void TableLayoutGroup::ApplyLayout(Axis axis) {
  const std::vector<float> tracks = Tracks(axis);
  // Past this point there is at least one column to divide by.
  if (tracks.empty()) return;
  std::vector<float> offsets{StartOffset(axis, Extent(axis, tracks))};
  // Each offset follows from the one before: from 0, tracks of 50 and 80 with a spacing of 10
  // begin at 0 and 60. The last entry, 150, belongs to no track.
  for (const float track : tracks) offsets.push_back(offsets.back() + track + m_spacing[Index(axis)]);

  const auto children = LayoutChildren();
  const size_t columns = m_columnWidths.size();
  for (size_t place = 0; place < children.size(); ++place) {
    const size_t track = axis == Axis::Horizontal ? place % columns : place / columns;
    PlaceChild(*children[place], axis, offsets[track], tracks[track]);
  }
}

}  // namespace dotloom
