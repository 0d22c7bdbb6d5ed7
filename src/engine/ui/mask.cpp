/*
 * Tests points against a rectangle with rounded corners, and asks for a redraw when the radius
 * changes or the mask goes on or off.
 */
#include "engine/ui/mask.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace dotloom {

DOTLOOM_COMPONENT(RectMask)

void RectMask::SetRadius(float radius) {
  if (std::exchange(m_radius, radius) != radius) World::RequestRedraw();
}

bool RectMask::Contains(Vec2 local) const {
  const Rect& rect = GetNode()->GetRect();
  const float radius = Clamp(m_radius, 0, std::min(rect.width, rect.height) / 2);
  // In a 100 by 60 box with radius 10, a point (48, 28) from the middle gives (8, 8), whose length
  // 11.3 puts it outside.
  const Vec2 intoCorner = glm::abs(local - rect.Center()) - (rect.Size() / 2.0f - radius);
  return rect.Contains(local) && glm::length(glm::max(intoCorner, 0.0f)) <= radius;
}

void RectMask::Describe(Fields& fields) { fields("radius", m_radius); }

void RectMask::OnEnable() { World::RequestRedraw(); }
void RectMask::OnDisable() { World::RequestRedraw(); }

}  // namespace dotloom
