/*
 * Lays children out in a line, treating the line's direction and the axis across it differently.
 * ChildSizes says what one child wants, ContentSizes joins those answers, and both measuring and
 * placing build on them. Along the line children share the room, and across it each one is placed
 * on its own. PlaceInSlot then fits a child into the slot it was given.
 */
#include "engine/ui/layout/linear_layout_group.h"

namespace dotloom {

DOTLOOM_COMPONENT(HorizontalLayoutGroup)
DOTLOOM_COMPONENT(VerticalLayoutGroup)

void LinearLayoutGroup::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("spacing", m_spacing)("reverse", m_reversed);
  fields("controlWidth", m_control[0])("controlHeight", m_control[1]);
  fields("expandWidth", m_expand[0])("expandHeight", m_expand[1]);
}

LayoutSizes LinearLayoutGroup::ChildSizes(Node& child, Axis axis) const {
  const float own = child.SizeDelta()[Index(axis)];
  // A child whose size is not controlled asks for exactly its size delta and gets no spare room by
  // itself.
  LayoutSizes sizes = m_control[Index(axis)] ? LayoutSizesOf(child, axis) : LayoutSizes{own, own, 0};
  // Raises the weight to at least 1; a child that asks for 3 keeps 3.
  if (m_expand[Index(axis)]) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

LayoutSizes LinearLayoutGroup::ContentSizes(Axis axis) const {
  const auto children = LayoutChildren();
  const bool along = axis == m_direction;
  // Children of 50 and 80 with a spacing of 10 need 140 along the line but 80 across it.
  const auto combine = [along](float& total, float size) { total = along ? total + size : std::max(total, size); };
  // The size is unsigned, so without the check for empty, subtracting 1 would wrap to a huge
  // number.
  const float gaps = along && !children.empty() ? m_spacing * static_cast<float>(children.size() - 1) : 0;
  LayoutSizes total{gaps, gaps, 0};
  for (const auto& child : children) {
    const LayoutSizes sizes = ChildSizes(*child, axis);
    combine(total.minimum, sizes.minimum);
    combine(total.preferred, sizes.preferred);
    combine(total.flexible, sizes.flexible);
  }
  return total;
}

LayoutSizes LinearLayoutGroup::Measure(Axis axis) {
  const LayoutSizes content = ContentSizes(axis);
  const float padding = GetPadding().Total(axis);
  return {content.minimum + padding, content.preferred + padding, content.flexible};
}

void LinearLayoutGroup::ApplyLayout(Axis axis) { axis == m_direction ? PlaceAlong(axis) : PlaceAcross(axis); }

// Every child gets its minimum; then all grow alike towards their preferred sizes; the rest goes to the flexible ones.
void LinearLayoutGroup::PlaceAlong(Axis axis) {
  const LayoutSizes content = ContentSizes(axis);
  const float room = InnerSize(axis);
  // With a minimum of 100, a preferred size of 200 and room for 150, growth is 0.5, and every
  // child stands halfway between its own two sizes.
  const float growth = InverseLerp(content.minimum, content.preferred, room);
  const float spare = std::max(0.0f, room - content.preferred);
  // Spare room of 60 over weights 1 and 2 makes 20 per weight, so 20 and 40.
  const float sparePerWeight = content.flexible > 0 ? spare / content.flexible : 0;

  auto children = LayoutChildren();
  if (m_reversed) std::ranges::reverse(children);
  // Flexible children use up the spare room, so alignment shifts the line only when there are
  // none.
  float offset = GetPadding().Leading(axis) + (content.flexible > 0 ? 0 : spare * AlignmentShare(axis));
  for (const auto& child : children) {
    const LayoutSizes sizes = ChildSizes(*child, axis);
    const float slot = Lerp(sizes.minimum, sizes.preferred, growth) + sizes.flexible * sparePerWeight;
    PlaceInSlot(*child, axis, offset, slot);
    offset += slot + m_spacing;
  }
}

void LinearLayoutGroup::PlaceAcross(Axis axis) {
  const float room = InnerSize(axis);
  for (const auto& child : LayoutChildren()) {
    const LayoutSizes sizes = ChildSizes(*child, axis);
    // In a room of 200, a child that wants 50 to 120 gets 120, or all 200 if it is flexible. In a
    // room of 30 the inflexible one still gets 50 and sticks out.
    const float slot = Clamp(room, sizes.minimum, sizes.flexible > 0 ? room : sizes.preferred);
    PlaceInSlot(*child, axis, StartOffset(axis, slot), slot);
  }
}

void LinearLayoutGroup::PlaceInSlot(Node& child, Axis axis, float offset, float slot) const {
  // An uncontrolled child keeps its size and is aligned inside the slot: 40 in a slot of 100,
  // centred, starts 30 in.
  const float size = m_control[Index(axis)] ? slot : child.SizeDelta()[Index(axis)];
  PlaceChild(child, axis, offset + (slot - size) * AlignmentShare(axis), size);
}

}  // namespace dotloom
