// Children in cells of one size, row by row.
//
// Fields, beside padding and align: cellSize, spacing, and either columns or rows. With neither, a row holds as many
// cells as fit. With rows, the grid fills column by column and grows sideways.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace dotloom {

class GridLayoutGroup : public LayoutGroup {
 public:
  Vec2 CellSize() const { return m_cellSize; }
  void SetCellSize(Vec2 size) { SetAndMark(m_cellSize, size); }
  Vec2 Spacing() const { return m_spacing; }
  void SetSpacing(Vec2 spacing) { SetAndMark(m_spacing, spacing); }
  void SetColumns(int columns) { SetAndMark(m_columns, columns); }

  void ApplyLayout(Axis axis) override;
  void Describe(Fields& fields) override;

 protected:
  LayoutSizes Measure(Axis axis) override;

 private:
  bool FillsByColumn() const { return m_columns <= 0 && m_rows > 0; }
  // The columns and rows that this many children take up.
  Vec2i CellCounts(int children) const;
  float Extent(Axis axis, int cells) const;

  Vec2 m_cellSize{100};
  Vec2 m_spacing;
  int m_columns = 0;
  int m_rows = 0;
};

}  // namespace dotloom
