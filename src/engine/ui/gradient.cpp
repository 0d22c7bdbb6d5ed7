/*
 * Answers the colour at a point by measuring how far it lies along the gradient's direction from
 * the rectangle's centre.
 */
#include "engine/ui/gradient.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace dotloom {

DOTLOOM_COMPONENT(Gradient)

void Gradient::SetColors(Color from, Color to) {
  m_from = from;
  m_to = to;
  World::RequestRedraw();
}

void Gradient::SetAngle(float degrees) {
  m_angle = degrees;
  World::RequestRedraw();
}

Color Gradient::ColorAt(Vec2 local) const {
  const Rect& rect = GetNode()->GetRect();
  const Vec2 direction(std::cos(glm::radians(m_angle)), std::sin(glm::radians(m_angle)));
  // The two colours fall on the corners that lie furthest back and furthest ahead.
  const float reach = glm::dot(rect.Size() / 2.0f, glm::abs(direction));
  // At 0 degrees on a 200 by 100 rectangle, reach is 100: the left edge measures -100 and gives
  // m_from, the centre an even mix, the right edge m_to.
  return Lerp(m_from, m_to, InverseLerp(-reach, reach, glm::dot(local - rect.Center(), direction)));
}

void Gradient::Describe(Fields& fields) { fields("from", m_from)("to", m_to)("angle", m_angle); }

void Gradient::OnEnable() { World::RequestRedraw(); }
void Gradient::OnDisable() { World::RequestRedraw(); }

}  // namespace dotloom
