// The base of the scrolls that couple a list with the page's outer scroll carrying a strip above it: the drag state
// they keep, the edges at which they hand a drag over, and the re-sync when the page comes back with the strip moved.
#pragma once

#include <optional>

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"
#include "game/menu/scroll_hand_over.h"

namespace dotloom {

class ScrollRect;

class StripListScroll : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  static constexpr int kMinVelToChangeScroll = 20;
  static constexpr float kSlowRelease = 5;  // A slower release hands the list no push.

  bool IsListAtTop() const;

 protected:
  // Whether the strip is closed now, or nothing when the page is not wired up.
  virtual std::optional<bool> IsStripClosed() const = 0;
  // Coming back with the strip in another state than the list expects puts the list back to its top.
  void OnEnable() override;

  Handle<ScrollRect> m_scrollRect;
  int m_minVelToChangeScroll = kMinVelToChangeScroll;
  std::optional<PointerEvent> lastEventData;
  bool isDragging = false;
  bool isFirst = true;
  float lastSpeed = 0;
};

}  // namespace dotloom
