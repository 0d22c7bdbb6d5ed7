/*
 * Turns pointer events and the touch list into taps, drags and pinches for the scene. One state
 * drives it: a press is Down, its first drag step makes it Drag, and two fingers make it
 * Multitouch; only a press released while still Down is reported as a tap. The per-frame check
 * works beside the events, entering and leaving Multitouch by the number of fingers.
 */
#include "game/meta/meta_input_receiver.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/fields.h"

namespace dotloom {
namespace {

struct Fingers {
  int down = 0;
  Vec2 first{0};
  Vec2 second{0};
};

Fingers ReadFingers() {
  Fingers fingers;
  for (const Touch& touch : Input::Touches()) {
    // A finger lifted in this frame is still listed but no longer counts. Positions are kept for
    // the first two only, and are meaningful only as far as down reaches.
    if (touch.IsOver()) continue;
    if (fingers.down == 0) fingers.first = touch.position;
    if (fingers.down == 1) fingers.second = touch.position;
    ++fingers.down;
  }
  return fingers;
}

}  // namespace

void MetaInputReceiver::Reset() {
  // Set directly, without SetState, so listeners are not called while the component is being
  // destroyed.
  s_state = TapState::None;
  _interactable = false;
  s_previousDistance = 0;
}

void MetaInputReceiver::SetState(TapState state) {
  s_state = state;
  ChangeTapMode.Raise();
}

bool MetaInputReceiver::TwoFingerCheck(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second) {
  if (fingersDown < 2) return false;
  // Distance and pointer are stored as the pinch begins, so its first step is measured from here
  // and does not jump.
  s_previousDistance = glm::distance(first, second);
  s_previous = pointer;
  SetState(TapState::Multitouch);
  return true;
}

void MetaInputReceiver::FrameCheck(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second) {
  if (s_state == TapState::None) {
    TwoFingerCheck(fingersDown, pointer, first, second);
  } else if (s_state == TapState::Multitouch && fingersDown == 0) {
    SetState(TapState::None);
  }
}

void MetaInputReceiver::Down(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second) {
  // A press that arrives with two fingers down starts a pinch and can no longer become a tap.
  if (TwoFingerCheck(fingersDown, pointer, first, second)) return;
  SetState(TapState::Down);
  s_pressPosition = Vec3(pointer, 0);
  s_previous = pointer;
}

void MetaInputReceiver::DragStep(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second) {
  if (!_interactable) return;
  switch (s_state) {
    case TapState::Down:
      // The press point stays the previous position, so the way moved so far counts at the next step.
      SetState(TapState::Drag);
      break;
    case TapState::Drag:
      // Pressed at x = 100, a step at 106 only changes the state; the next at 110 raises 10, so no
      // distance is lost.
      PointerDrag.Raise(pointer - s_previous);
      s_previous = pointer;
      break;
    case TapState::Multitouch: {
      if (fingersDown < 2) {
        // The finger that stays down does not go on as a drag, because None ignores further steps.
        s_state = TapState::None;
        break;
      }
      const float distance = glm::distance(first, second);
      // Fingers going from 200 to 250 apart raise 1.25. A previous distance of 0 is skipped, as it
      // cannot be divided by.
      if (s_previousDistance > 0) ZoomKoef.Raise(distance / s_previousDistance);
      s_previousDistance = distance;
      ZoomPos.Raise(pointer - s_previous);
      s_previous = pointer;
      break;
    }
    case TapState::None: break;
  }
}

void MetaInputReceiver::Up(Vec2 pointer) {
  switch (s_state) {
    case TapState::Multitouch:
      if (!_interactable) return;
      PointerMultitouch.Raise();
      break;
    case TapState::Down: PointerUp.Raise(Vec3(pointer, 0)); break;
    // A drag ends without an event of its own; only the mode change below is raised.
    default: break;
  }
  SetState(TapState::None);
}

void MetaInputReceiver::Wheel(Vec2 delta) {
  if (_interactable) Scroll.Raise(delta);
}

void MetaInputReceiver::OnUpdate() {
  const Fingers fingers = ReadFingers();
  FrameCheck(fingers.down, Input::PointerPosition(), fingers.first, fingers.second);
}

void MetaInputReceiver::OnPointerDown(PointerEvent& event) {
  const Fingers fingers = ReadFingers();
  event.useDragThreshold = true;
  Down(fingers.down, event.position, fingers.first, fingers.second);
}

void MetaInputReceiver::OnPointerUp(PointerEvent& event) { Up(event.position); }

void MetaInputReceiver::OnDrag(PointerEvent& event) {
  const Fingers fingers = ReadFingers();
  DragStep(fingers.down, event.position, fingers.first, fingers.second);
}

void MetaInputReceiver::OnScroll(PointerEvent& event) { Wheel(event.scrollDelta); }

void MetaInputReceiver::OnDestroy() { Reset(); }

DOTLOOM_COMPONENT(MetaInputReceiver)

}  // namespace dotloom
