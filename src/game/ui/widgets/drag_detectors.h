// Components that follow a moving finger.
#pragma once

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

// Takes sideways swipes on a page, and leaves vertical drags to the scroll view around it.
class SwipeReceiver : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  Event<> OnSwipeLeft, OnSwipeRight;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 private:
  Vec2 m_pos, m_lastPos;
  double m_lastTime = 0;
  bool m_skip = false;  // The drag has been handed on.
};

// A panel on an overlay canvas that stays under the finger while it is pressed.
class PanelMovable : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void OnPointerDown(PointerEvent&) override { _isTouchDown = true; }
  void OnPointerUp(PointerEvent&) override { _isTouchDown = false; }

 private:
  void OnUpdate() override;
  void OnDisable() override { _isTouchDown = false; }

  bool _isTouchDown = false;
};

}  // namespace dotloom
