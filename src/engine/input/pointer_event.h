// What a finger or the mouse did, and the interfaces that a component inherits to hear of it.
#pragma once

#include "base/math.h"
#include "base/object.h"

namespace dotloom {

class Node;

// One object follows a press from down to up, so a handler's changes to it last. Positions are screen pixels from the
// bottom left.
struct PointerEvent {
  static constexpr int kHoverId = -1;

  int pointerId = 0;  // The touch's finger id, or kHoverId for a mouse with no button held.
  Vec2 position;
  Vec2 delta;  // Since the last frame.
  Vec2 pressPosition;
  Vec2 scrollDelta;    // 1 for each notch of the wheel; y is positive away from the user.
  int clickCount = 0;  // 2 for the second of two quick presses on one node.

  Handle<Node> hit;      // The frontmost node under the pointer now.
  Handle<Node> pressed;  // Took the press, and will hear of the release.
  Handle<Node> dragged;  // Hears of the drag. A handler may hand the rest of the drag to another node here.

  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // Clear it in OnPotentialDrag to drag from the first pixel.
};

// An event goes to the nearest node, from the one that was hit upwards, that has an enabled handler for it, and there
// to every such handler.

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;
};

// Goes to the node that took the press: at the release, or as soon as another node takes the drag.
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& event) = 0;
};

// A press and a release on the same node with no drag between them.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& event) = 0;
};

// Enter and exit go to the node that was hit and to all above it.
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEvent& event) = 0;
};

class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEvent& event) = 0;
};

// It is the DragHandler that claims a drag; the other three are heard on the same node.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& event) = 0;
};

// At the press, before it is known whether a drag follows.
class PotentialDragHandler {
 public:
  virtual ~PotentialDragHandler() = default;
  virtual void OnPotentialDrag(PointerEvent& event) = 0;
};

class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& event) = 0;
};

class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& event) = 0;
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEvent& event) = 0;
};

// A press selects the nearest node with one of these, and deselects any other.
class SelectionHandler {
 public:
  virtual ~SelectionHandler() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace dotloom
