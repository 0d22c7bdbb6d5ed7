/*
 * Turns sideways drags into swipe events, hands vertical ones to an enclosing scroll view, and
 * moves a pressed panel with the finger. Once a drag is handed on, it stays with the scroll view
 * to its end and raises no swipe.
 */
#include "game/ui/widgets/drag_detectors.h"

#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/ui/scroll_rect.h"

namespace dotloom {

DOTLOOM_COMPONENT(SwipeReceiver)
DOTLOOM_COMPONENT(PanelMovable)

namespace {

constexpr float kScrollPixels = 50;
constexpr float kSwipePixels = 100;
constexpr double kLongestRestSeconds = 0.3;

void HandOn(const Node& from, void (ScrollRect::*handler)(PointerEvent&), PointerEvent& event) {
  if (const auto view = from.GetComponentInParents<ScrollRect>()) (*view.*handler)(event);
}

}  // namespace

void SwipeReceiver::OnBeginDrag(PointerEvent& event) {
  m_lastTime = Time::UnscaledNow();
  m_skip = false;
  m_pos = event.position;
}

void SwipeReceiver::OnDrag(PointerEvent& event) {
  m_lastTime = Time::UnscaledNow();
  m_lastPos = event.position;
  if (m_skip) return HandOn(*GetNode(), &ScrollRect::OnDrag, event);
  m_skip = std::abs(event.position.y - m_pos.y) > kScrollPixels;
  // The view gets its begin event before the later drags and the end.
  if (m_skip) HandOn(*GetNode(), &ScrollRect::OnBeginDrag, event);
}

void SwipeReceiver::OnEndDrag(PointerEvent& event) {
  if (m_skip) return HandOn(*GetNode(), &ScrollRect::OnEndDrag, event);
  if (Time::UnscaledNow() - m_lastTime > kLongestRestSeconds) return;
  const float travel = event.position.x - m_pos.x;
  // From x 300 through 180 to 170, travel is -130 and the last step -10: a left swipe. Ending at
  // 190 makes the step +10, so nothing is raised.
  const bool turnedBack = travel * (event.position.x - m_lastPos.x) < 0;
  if (!turnedBack && std::abs(travel) > kSwipePixels) (travel > 0 ? OnSwipeRight : OnSwipeLeft).Raise();
}

void PanelMovable::OnUpdate() {
  if (!_isTouchDown) return;
  for (const Touch& touch : Input::Touches()) {
    if (!touch.IsOver()) GetNode()->SetPosition({touch.position, GetNode()->Position().z});
  }
}

}  // namespace dotloom
