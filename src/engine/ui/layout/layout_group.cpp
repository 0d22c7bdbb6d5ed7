/*
 * Gives the concrete groups their shared steps: choosing the children, finding the room inside the
 * padding, aligning a block in it and placing one child along one axis. Offsets count rightwards
 * and downwards until PlaceChild turns them into anchored positions.
 */
#include "engine/ui/layout/layout_group.h"

namespace dotloom {

Padding FieldTraits<Padding>::Parse(const FieldValue& value) {
  const std::vector<float> sides = value.Numbers(1, 4);
  if (sides.size() == 3) value.Fail("padding takes one, two or four numbers");
  // Missing sides repeat the given ones: "5 10" gives left 5, top 10, right 5, bottom 10. Three
  // numbers would wrap the bottom round to the left's value.
  const auto side = [&](size_t index) { return sides[index % sides.size()]; };
  return {side(0), side(1), side(2), side(3)};
}

void LayoutGroup::Describe(Fields& fields) { fields("padding", m_padding)("align", m_alignment); }

std::vector<Handle<Node>> LayoutGroup::LayoutChildren() const {
  std::vector<Handle<Node>> children = GetNode()->Children();
  std::erase_if(children, [](const Handle<Node>& child) {
    if (!child || !child->IsActiveSelf()) return true;
    const auto element = child->GetComponent<LayoutElement>();
    // A disabled element has no say, so its child stays in the group.
    return element && element->IsEnabled() && element->IgnoresLayout();
  });
  return children;
}

float LayoutGroup::InnerSize(Axis axis) const { return GetNode()->Size()[Index(axis)] - m_padding.Total(axis); }

float LayoutGroup::AlignmentShare(Axis axis) const {
  constexpr int kPlacesInRow = 3;
  const int place = static_cast<int>(m_alignment);
  // Relies on the enumerators being listed row by row, three to a row. BottomLeft is 6, which
  // gives 0 across and 2 / 2 = 1 down.
  return static_cast<float>(axis == Axis::Horizontal ? place % kPlacesInRow : place / kPlacesInRow) / 2;
}

float LayoutGroup::StartOffset(Axis axis, float extent) const {
  // Content larger than the room makes the difference negative, so centred children stick out on
  // both sides.
  return m_padding.Leading(axis) + (InnerSize(axis) - extent) * AlignmentShare(axis);
}

void LayoutGroup::PlaceChild(Node& child, Axis axis, float offset, float size) {
  const Vec2 topLeft(0, 1);
  child.SetAnchors(topLeft, topLeft);
  child.SetSizeAlong(Index(axis), size);
  Vec2 position = child.AnchoredPosition();
  // Only this axis changes; the other keeps its value for its own half of the pass. Up is
  // positive, so offset 10, size 40 and a pivot in the middle give y = -10 - 20 = -30.
  position[Index(axis)] =
      axis == Axis::Horizontal ? offset + size * child.Pivot().x : -offset - size * (1 - child.Pivot().y);
  child.SetAnchoredPosition(position);
}

}  // namespace dotloom
