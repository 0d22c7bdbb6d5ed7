/*
 * Multiplies a vertical flick above FastSpeed by its ratio to it: at 8000, a flick of 16000
 * becomes 32000. Zero turns this off.
 */
#include "game/ui/scroll/fast_scroll_rect.h"

#include "engine/scene/fields.h"

namespace dotloom {

DOTLOOM_COMPONENT(FastScrollRect)

void FastScrollRect::Describe(Fields& fields) {
  ScrollRect::Describe(fields);
  fields("fastSpeed", FastSpeed);
}

Vec2 FastScrollRect::AdjustDragVelocity(Vec2 measured) const {
  if (FastSpeed > 0 && std::abs(measured.y) > FastSpeed) measured.y *= std::abs(measured.y) / FastSpeed;
  return measured;
}

}  // namespace dotloom
