// Children in a row or in a column.
//
// Fields, beside padding and align: spacing, reverse, and for each axis
//   controlWidth, controlHeight  The group sizes the children by what they ask for. Otherwise they keep their size.
//   expandWidth, expandHeight    Every child takes a share of spare room, as if it were flexible.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace dotloom {

class LinearLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return m_spacing; }
  void SetSpacing(float spacing) { SetAndMark(m_spacing, spacing); }
  void SetReversed(bool reversed) { SetAndMark(m_reversed, reversed); }
  void SetControlsSize(Axis axis, bool control) { SetAndMark(m_control[Index(axis)], control); }
  void SetExpands(Axis axis, bool expand) { SetAndMark(m_expand[Index(axis)], expand); }

  void ApplyLayout(Axis axis) override;
  void Describe(Fields& fields) override;

 protected:
  explicit LinearLayoutGroup(Axis direction) : m_direction(direction) {}

  LayoutSizes Measure(Axis axis) override;

 private:
  LayoutSizes ChildSizes(Node& child, Axis axis) const;
  LayoutSizes ContentSizes(Axis axis) const;
  void PlaceAlong(Axis axis);
  void PlaceAcross(Axis axis);
  void PlaceInSlot(Node& child, Axis axis, float offset, float slot) const;

  Axis m_direction;
  float m_spacing = 0;
  bool m_reversed = false;
  std::array<bool, 2> m_control{};
  std::array<bool, 2> m_expand{};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(Axis::Vertical) {}
};

}  // namespace dotloom
