/*
 * Holds an on/off state, shows it as a blend from 0 to 1 on a mark and a knob, and lets a group
 * keep its members exclusive. Taps and both setters end in Change, which stores the state, shows
 * it, switches the other members off and then raises the event.
 */
#include "engine/ui/toggle.h"

namespace dotloom {

DOTLOOM_COMPONENT(Toggle)
DOTLOOM_COMPONENT(ToggleGroup)

namespace {
constexpr float kTransitionSeconds = 0.15f;
}

void Toggle::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("isOn", m_on)("group", m_group)("mark", m_mark)("knob", m_knob);
}

void Toggle::OnCreate() {
  Selectable::OnCreate();
  // Describe only fills in the handle; this enters the toggle in the group's list.
  SetGroup(m_group);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowState(false);
}

void Toggle::SetOn(bool on) { Change(on, false); }
void Toggle::SetOnSilently(bool on) { Change(on, true); }

void Toggle::SetGroup(Handle<ToggleGroup> group) {
  if (m_group) std::erase_if(m_group->m_toggles, [this](const auto& member) { return !member || member == this; });
  m_group = std::move(group);
  if (!m_group) return;
  // This toggle has left the list above, so an active one found here is another member, and the
  // newcomer gives way.
  if (m_group->ActiveToggle()) SetOnSilently(false);
  m_group->m_toggles.emplace_back(this);
}

void Toggle::OnPointerClick(PointerEvent& event) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  if (m_on && m_group && !m_group->m_allowSwitchOff) return;
  SetOn(!m_on);
}

void Toggle::Change(bool on, bool silently) {
  if (std::exchange(m_on, on) == on) return;
  ShowState(!silently && IsActiveAndEnabled());
  if (on && m_group) {
    // Walks a copy, since a listener may change the group's list meanwhile.
    for (const Handle<Toggle>& other : std::vector(m_group->m_toggles)) {
      if (other && other != this && m_on) other->Change(false, silently);
    }
  }
  // Another toggle's listener may have changed this one again, and has then reported that.
  if (!silently && m_on == on) OnValueChanged.Raise(on);
}

void Toggle::ShowState(bool animated) {
  m_transition.Kill();
  const float blend = m_on ? 1 : 0;
  if (!animated) return ShowBlend(blend);
  // Starts from the blend now shown, so a tap halfway through turns back without a jump.
  m_transition =
      Tweens::Value(this, m_blend, blend, kTransitionSeconds, Bind(this, &Toggle::ShowBlend)).UseUnscaledTime();
}

void Toggle::ShowBlend(float blend) {
  m_blend = blend;
  if (m_mark) m_mark->SetAlpha(blend);
  if (m_knob) m_knob->SetAnchors({blend, m_knob->AnchorMin().y}, {blend, m_knob->AnchorMax().y});
}

void ToggleGroup::Describe(Fields& fields) { fields("allowSwitchOff", m_allowSwitchOff); }

Handle<Toggle> ToggleGroup::ActiveToggle() const {
  const auto active = std::ranges::find_if(m_toggles, [](const auto& toggle) { return toggle && toggle->IsOn(); });
  return active == m_toggles.end() ? nullptr : *active;
}

}  // namespace dotloom
