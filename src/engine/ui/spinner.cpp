/*
 * Draws a ring and a turning arc whose place follows from the clock alone. Each Draw sets a flag
 * that the next update trades for one more redraw, so the animation runs only while it is drawn.
 */
#include "engine/ui/spinner.h"

#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/paint.h"

namespace dotloom {
namespace {

constexpr double kSecondsPerTurn = 0.9;
constexpr float kArcTurns = 0.3f;

}  // namespace

DOTLOOM_COMPONENT(Spinner)

void Spinner::Draw(const DrawContext& context) {
  m_seen = true;
  const Rect& rect = GetNode()->GetRect();
  const float radius = std::min(rect.width, rect.height) / 2;
  const UiShape ring{Rect::FromCorners(rect.Center() - radius, rect.Center() + radius), Vec4(2 * radius), m_thickness};
  if (m_trackColor.a > 0) context.batch.AddShape(ring, m_trackColor * context.tint);
  // Reduced to one turn before the cast, as a float would lose precision in a long run. At 2.25
  // seconds the arc goes from 0.5 to 0.8.
  const auto turn = static_cast<float>(std::fmod(Time::UnscaledNow() / kSecondsPerTurn, 1.0));
  Paint(*this, context).FillSector(ring, turn, turn + kArcTurns);
}

void Spinner::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("thickness", m_thickness)("trackColor", m_trackColor);
}

// A spinner that is out of sight must not keep a still screen drawing.
void Spinner::OnUpdate() {
  if (std::exchange(m_seen, false)) Redraw();
}

}  // namespace dotloom
