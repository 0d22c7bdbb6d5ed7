/*
 * Holds sizes set by hand and marks the layout only when a value really changes, so repeated equal
 * calls cost no pass.
 */
#include "engine/ui/layout/layout_element.h"

#include "engine/scene/fields.h"

namespace dotloom {

DOTLOOM_COMPONENT(LayoutElement)

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (std::exchange(m_ignoreLayout, ignore) != ignore) MarkLayoutDirty(*GetNode());
}

// The reference points into m_sizes, so the exchange stores the value. A negative one withdraws
// the answer for that size.
void LayoutElement::Set(float& size, float value) {
  if (std::exchange(size, value) != value) MarkLayoutDirty(*GetNode());
}

void LayoutElement::Describe(Fields& fields) {
  // Follows the order of Axis: horizontal first, then vertical.
  auto& [width, height] = m_sizes;
  fields("minWidth", width.minimum)("preferredWidth", width.preferred)("flexibleWidth", width.flexible);
  fields("minHeight", height.minimum)("preferredHeight", height.preferred)("flexibleHeight", height.flexible);
  fields("ignoreLayout", m_ignoreLayout);
}

}  // namespace dotloom
