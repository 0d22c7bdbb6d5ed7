/*
 * Tells presses apart by noting when one began and judging it at a later event: the release, the
 * next press, a frame update or a delayed routine. Components that also get a click depend on the
 * release coming first, since that is where they decide whether the click counts.
 */
#include "game/ui/widgets/tap_detectors.h"

#include "engine/scene/time.h"
#include "game/core/internet_reachability_controller.h"
#include "game/debug/debug_controller.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/zen_desk_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(LongTapReceiver)
DOTLOOM_COMPONENT(ButtonLongtap)
DOTLOOM_COMPONENT(DoubleClickButton)
DOTLOOM_COMPONENT(ButtonPointer)
DOTLOOM_COMPONENT(CustomInputField)

namespace {

constexpr double kDoublePressSeconds = 0.2;
constexpr float kLongPressSeconds = 0.5f;
constexpr float kTapPixels = 4.5f;

}  // namespace

void LongTapReceiver::Describe(Fields& fields) { fields("duration", m_duration)("type", Type); }

bool LongTapReceiver::IsHeldLong() const { return m_downTime && Time::UnscaledNow() - *m_downTime > m_duration; }

void LongTapReceiver::OnPointerDown(PointerEvent&) { m_downTime = Time::UnscaledNow(); }

void LongTapReceiver::OnUpdate() {
  if (Type != TypeObject::SettingsWindow || !IsHeldLong()) return;
  // Forgetting the press before sending keeps the next frames, and the release, from counting it
  // again.
  m_downTime.reset();
  SendLog();
}

void LongTapReceiver::OnPointerUp(PointerEvent& event) {
  // This must be read before the reset, after which no press counts as long.
  const bool heldLong = IsHeldLong();
  m_downTime.reset();
  // The positions must be equal, so the slightest drag cancels both the tap and the long press.
  if (Type != TypeObject::SettingWindowHelp || event.position != event.pressPosition) return;
  if (!heldLong) return OpenSupport();
  // The line it sits on is a button as well, whose click would open the support desk over the mail.
  event.eligibleForClick = false;
  SendLog();
}

void LongTapReceiver::SendLog() { DebugController::Instance()->ClickLogView(); }

void LongTapReceiver::OpenSupport() {
  if (!InternetReachabilityController::IsAvailable()) return DialogToolWrapper::ShowNoInternetDialog();
  ZenDeskManager::Instance()->HelpButtonClick();
}

void ButtonLongtap::Describe(Fields& fields) {
  Button::Describe(fields);
  fields("longtapThreshold", m_longtapThreshold);
}

void ButtonLongtap::OnPointerDown(PointerEvent& event) {
  Button::OnPointerDown(event);
  _pressTime = Time::UnscaledNow();
}

void ButtonLongtap::OnPointerUp(PointerEvent& event) {
  Button::OnPointerUp(event);
  // Decided afresh for each press: a long one that ends off the button has no click to swallow.
  _skipClickEvent = static_cast<float>(Time::UnscaledNow() - _pressTime) >= m_longtapThreshold;
  if (_skipClickEvent) onLongTap.Raise();
}

void ButtonLongtap::OnPointerClick(PointerEvent& event) {
  // Taking the flag and clearing it together lets one long press swallow one click at most.
  if (!std::exchange(_skipClickEvent, false)) Button::OnPointerClick(event);
}

void DoubleClickButton::OnCreate() { _lastClick = Time::UnscaledNow(); }

void DoubleClickButton::OnPointerDown(PointerEvent&) {
  const double now = Time::UnscaledNow();
  // Each press becomes the first of a possible next pair: presses at 0, 0.15 and 0.3 s raise the
  // event twice.
  if (now - std::exchange(_lastClick, now) < kDoublePressSeconds) DoubleClick.Raise();
}

void ButtonPointer::OnPointerDown(PointerEvent&) {
  pressingRoutine.Stop();
  longTapPressed = false;
  pressingRoutine = StartDelayed(kLongPressSeconds, [this] {
    longTapPressed = true;
    // Calling a copy lets the action install another one through InitLongTap while it runs.
    if (const Action<> action = actionLongTap) action();
  });
}

void ButtonPointer::OnPointerUp(PointerEvent& event) {
  pressingRoutine.Stop();
  // A press that lasted long enough is no tap even if no long-tap action is set. Movement is
  // checked for taps only.
  if (longTapPressed || glm::distance(event.position, event.pressPosition) > kTapPixels) return;
  if (const Action<> action = actionTap) action();
}

void CustomInputField::OnSelect() {
  InputField::OnSelect();
  if (onSelect) onSelect();
}

}  // namespace dotloom
