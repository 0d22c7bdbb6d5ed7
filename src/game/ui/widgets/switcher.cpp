/*
 * Keeps the value in Switcher and the look in PlatformTogle. UpdateState stores the new value
 * first, and the slide and the final colours are then derived from it. The pointer moves alone;
 * the colours change when ShowValue ends the slide.
 */
#include "game/ui/widgets/switcher.h"

#include "engine/scene/time.h"
#include "engine/ui/image.h"

namespace dotloom {

DOTLOOM_COMPONENT(PlatformTogle)
DOTLOOM_COMPONENT(Switcher)

namespace {

constexpr float kSlideSeconds = 0.1f;
constexpr float kLongestStep = 0.05f;
constexpr float kRestSeconds = 0.5f;

}  // namespace

void PlatformTogle::Describe(Fields& fields) {
  fields("switchDelta", m_switchDelta)("pointer", m_pointer)("background", m_background);
  fields("onColor", m_onColor)("offColor", m_offColor);
  fields("colorPointerOn", m_colorPointerOn)("colorPointerOff", m_colorPointerOff);
}

void PlatformTogle::ChangePointerColor(bool on) {
  m_pointer->GetComponent<Image>()->SetColor(on ? m_colorPointerOn : m_colorPointerOff);
}

void Switcher::UpdateState(bool value, bool fast, Action<> complete) {
  if (value == m_value && !fast) return;
  m_value = value;
  // This also drops the completion of an earlier change that is still sliding or resting.
  StopAllRoutines();
  if (fast || !GetNode()->IsActiveInTree()) return ShowValue();
  StartRoutine(Slide(std::move(complete)));
}

// A switch that is hidden on its way must not show the old value when it comes back.
void Switcher::OnDisable() {
  if (m_sliding && m_togle) ShowValue();
}

void Switcher::ShowValue() {
  m_sliding = false;
  m_togle->Pointer()->SetAnchoredPosition({Target(), 0});
  m_togle->BackgroundImage()->SetColor(m_value ? m_togle->OnColor() : m_togle->OffColor());
  m_togle->ChangePointerColor(m_value);
}

Task<> Switcher::Slide(Action<> complete) {
  m_sliding = true;
  const Handle<Node> pointer = m_togle->Pointer();
  // The pointer travels twice the delta: 200 units at the default 100, so 2000 a second. With a
  // step capped at 0.05 s, or 100 units, even slow frames show a point in between. A delta of zero
  // skips the loop.
  const float speed = 2 * std::abs(Target()) / kSlideSeconds;
  while (speed > 0) {
    const Vec2 place = pointer->AnchoredPosition();
    const float x = MoveTowards(place.x, Target(), speed * std::min(Time::Delta(), kLongestStep));
    if (x == Target()) break;
    pointer->SetAnchoredPosition({x, place.y});
    co_await NextFrame();
  }
  ShowValue();
  co_await WaitSeconds(kRestSeconds);
  if (complete) complete();
}

}  // namespace dotloom
