// The base of the components that arrange a node's children. Fields: padding, align.
#pragma once

#include "engine/scene/fields.h"
#include "engine/ui/layout/layout_controller.h"

namespace dotloom {

// In a template: "all", "x y" or "left top right bottom".
struct Padding {
  float left = 0, top = 0, right = 0, bottom = 0;

  float Leading(Axis axis) const { return axis == Axis::Horizontal ? left : top; }
  float Total(Axis axis) const { return axis == Axis::Horizontal ? left + right : top + bottom; }
  bool operator==(const Padding&) const = default;
};
DOTLOOM_FIELD_TYPE(Padding)

// Where the children gather when they leave room over.
enum class ChildAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
DOTLOOM_ENUM_NAMES(ChildAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

class LayoutGroup : public LayoutController, public LayoutSource {
 public:
  const Padding& GetPadding() const { return m_padding; }
  void SetPadding(const Padding& padding) { SetAndMark(m_padding, padding); }
  void SetAlignment(ChildAlignment alignment) { SetAndMark(m_alignment, alignment); }

  bool ControlsChildren() const final { return true; }
  void MeasureLayout(Axis axis) final { SetLayoutSizes(axis, Measure(axis)); }
  LayoutSizes GetLayoutSizes(Axis axis) final { return m_sizes[Index(axis)]; }
  void Describe(Fields& fields) override;

 protected:
  // The sizes that the group wants, padding included. The children have been measured.
  virtual LayoutSizes Measure(Axis axis) = 0;
  // For a group that also measures itself outside the pass.
  void SetLayoutSizes(Axis axis, const LayoutSizes& sizes) { m_sizes[Index(axis)] = sizes; }

  void OnChildrenChanged() override { MarkDirty(); }
  void OnChildResized() override { MarkDirty(); }

  // The active children that do not ignore the layout, in order.
  std::vector<Handle<Node>> LayoutChildren() const;
  // The node's size less the padding.
  float InnerSize(Axis axis) const;
  // The share of spare room that goes before the children: 0, a half or 1.
  float AlignmentShare(Axis axis) const;
  // Where children that take this much room begin. Offsets run from the left and from the top.
  float StartOffset(Axis axis, float extent) const;
  // Anchors a child to the top left corner and gives it an offset and a size along one axis.
  static void PlaceChild(Node& child, Axis axis, float offset, float size);

 private:
  Padding m_padding;
  ChildAlignment m_alignment = ChildAlignment::TopLeft;
  std::array<LayoutSizes, 2> m_sizes;
};

}  // namespace dotloom
