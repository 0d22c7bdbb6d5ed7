/*
 * Follows the one pointer that holds the control down and turns that into a tint and a scale. The
 * pointer events set the holder and whether it is over the control; the look is worked out from
 * them on request, so a change of state has only to ask for a redraw.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_group.h"

namespace dotloom {

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::AllowsInteraction(*GetNode()); }

void Selectable::SetInteractable(bool interactable) {
  if (std::exchange(m_interactable, interactable) != interactable) World::RequestRedraw();
}

bool Selectable::IsPressed() const { return m_holder && m_holderIsOver && IsInteractable(); }

// A group switches its controls off for as long as a window moves, so that alone does not dim them.
void Selectable::SetPressedLook(Color tint, float scale) {
  m_pressedTint = tint;
  m_pressedScale = scale;
  if (IsPressed()) World::RequestRedraw();
}

Color Selectable::StateTint() const {
  if (!m_interactable) return m_disabledTint;
  return IsPressed() ? m_pressedTint : Color::White();
}

float Selectable::StateScale() const { return IsPressed() ? m_pressedScale : 1; }

void Selectable::OnPointerDown(PointerEvent& event) {
  m_holder = event.pointerId;
  // The holder has to be set by now, since SetPointerOver ignores other pointers. For the same
  // reason OnPointerUp clears it last.
  SetPointerOver(event, true);
}

void Selectable::OnPointerUp(PointerEvent& event) {
  SetPointerOver(event, false);
  if (m_holder == event.pointerId) m_holder.reset();
}

void Selectable::OnPointerEnter(PointerEvent& event) { SetPointerOver(event, true); }
void Selectable::OnPointerExit(PointerEvent& event) { SetPointerOver(event, false); }

void Selectable::SetPointerOver(const PointerEvent& event, bool over) {
  // With no holder this is unequal as well, so mere hovering changes nothing.
  if (m_holder != event.pointerId) return;
  m_holderIsOver = over;
  World::RequestRedraw();
}

void Selectable::Describe(Fields& fields) {
  fields("interactable", m_interactable)("disabledTint", m_disabledTint);
  fields("pressedTint", m_pressedTint)("pressedScale", m_pressedScale);
}

void Selectable::OnEnable() { World::RequestRedraw(); }

void Selectable::OnDisable() {
  // The over flag may stay set: IsPressed looks at the holder first, and the next press sets the
  // flag anew.
  m_holder.reset();
  World::RequestRedraw();
}

}  // namespace dotloom
