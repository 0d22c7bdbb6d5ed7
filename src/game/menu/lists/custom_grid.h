// Lays out the recycled cells of a picture list: each cell sits at the row and column of the picture index it carries,
// and the content is sized for the whole list, so scrolling needs no new cells.
//
// Fields of CustomGrid: scrollContent, columns, rows, spacing, minContentSizeFormParent (and the group's padding).
#pragma once

#include <limits>

#include "engine/ui/layout/layout_group.h"

namespace dotloom {

// The picture index of one cell; -1 is a free cell.
class CustomGridChild : public Component {
 public:
  int Index() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  bool Resized = false;  // Size, pivot and anchors have been set once.

 private:
  int m_index = -1;
};

class CustomGrid : public LayoutGroup {
 public:
  // Where a free cell waits, out of sight; drawing and hit tests skip nodes placed there.
  static constexpr float kParked = std::numeric_limits<float>::max();
  static constexpr int kTabletColumns = 3;
  // The pages remember a row as the picture at twice its index, on every device.
  static constexpr int kRememberedPerRow = 2;

  int ColumnCount() const;
  void SetColumnCount(int count);
  int RowCount() const { return m_rowCount < 2 ? 1 : m_rowCount; }
  void SetRowCount(int count);
  Handle<Node> rectScrollContent() const { return m_RectScrollContent ? m_RectScrollContent : GetNode(); }
  float SizeY() const;
  float ChildSize() const { return m_childSize; }
  // Cells were moved in or out: the next pass looks at the children again.
  void ChildrenChanged() { resized = false; }

  void RepositChildren();
  void ShowIndex(int index);
  // The row at the top of the view. Before the first pass the answer means nothing and a pass is scheduled.
  int GetCurrentRow();
  float GetPositionForIndex(int index) const;
  float GetRowPosition(int rowIndex) const;
  float GetPolyRowPosition(int index) const;
  int GetIndexForPosition(float position) const;

  void ApplyLayout(Axis) override {}
  void Describe(Fields& fields) override;

 protected:
  LayoutSizes Measure(Axis axis) override;

 private:
  static constexpr float kMinChildSize = 0.1f;
  static constexpr float kLateRepositSeconds = 0.5f;
  static constexpr float kHeightSlack = 1;
  static constexpr float kPackHeader = 140;
  static constexpr int kPackSize = 12;
  static constexpr int kPackRowsPerHeader = 6;

  int DeviceColumns() const;  // The divisor of the pack helpers: 3 on tablets, else 2.

  Handle<Node> m_RectScrollContent;
  int m_columnCount = 2;
  int m_rowCount = 2;
  Vec2 m_spacing{0, 0};
  float m_childSize = 0;
  bool minContentSizeFormParent = false;
  bool resized = false;
  std::vector<Handle<CustomGridChild>> customGridChildren;
  LayoutSizes m_verticalSizes;
};

// Keeps the horizontal scroll of the library's category strip across rebuilds of the menu. Field: transformPos.
class CustomCategoryGrid : public Component {
 public:
  void ShowCategory();
  void ShowNewCategory();
  void Describe(Fields& fields) override { fields("transformPos", transformPos); }

 protected:
  void OnDestroy() override;

 private:
  Handle<Node> transformPos;
};

}  // namespace dotloom
