// Children in columns of given widths, row by row. A row is as high as its highest cell prefers.
// Fields, beside padding and align: columnWidths, columnSpacing, rowSpacing, minRowHeight.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace dotloom {

class TableLayoutGroup : public LayoutGroup {
 public:
  const std::vector<float>& ColumnWidths() const { return m_columnWidths; }
  void SetColumnSpacing(float spacing) { SetAndMark(m_spacing.x, spacing); }

  void ApplyLayout(Axis axis) override;
  void Describe(Fields& fields) override;

 protected:
  LayoutSizes Measure(Axis axis) override;

 private:
  // The columns' widths or the rows' heights.
  std::vector<float> Tracks(Axis axis) const;
  float Extent(Axis axis, const std::vector<float>& tracks) const;

  std::vector<float> m_columnWidths;
  Vec2 m_spacing;
  float m_minRowHeight = 0;
};

}  // namespace dotloom
