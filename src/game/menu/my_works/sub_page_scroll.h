// Couples a list's own scroll with the page's outer scroll that carries the banner strip, so that the player sees one
// continuous scroll: a drag or the wheel upwards first closes the strip and then scrolls the list; downwards it
// scrolls the list to its top and then opens the strip. The drag and its speed pass from one scroll to the other at
// the edges.
//
// Fields: scrollRect, fullPageScroll, pageRemember.
#pragma once

#include <optional>

#include "engine/input/pointer_event.h"
#include "engine/ui/scroll_rect.h"
#include "game/menu/scroll_hand_over.h"

namespace dotloom {

class FullPageScroll;
class PageRemember;

class SubPageScroll : public Component,
                      public BeginDragHandler,
                      public DragHandler,
                      public EndDragHandler,
                      public ScrollHandler {
 public:
  // A slower release gives the list no push.
  static constexpr float kSlowRelease = 5;
  static constexpr int kMinVelToChangeScroll = 20;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  // The wheel takes the same road as a drag.
  void OnScroll(PointerEvent& event) override;

  void SetScrollActiveAndTranslateVelocity(bool isActive, bool isForce);
  // Snaps both scrolls to the top with the strip fully open, when it is neither open nor closed.
  void SetSateScrollToBannerView();
  bool IsListAtTop() const;

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnScrollValueChanged(Vec2 position);
  void OnScrollLibraryValueChanged();
  void OnContentActiveStateChanged(bool active);
  ScrollRect& Outer() const;

  std::optional<PointerEvent> lastEventData;
  float lastSpeed = 0;
  bool isFirst = true;
  bool isDragging = false;
  Handle<ScrollRect> m_scrollRect;
  Handle<FullPageScroll> m_fullPageScroll;
  int m_minVelToChangeScroll = 0;
  Handle<PageRemember> m_pageRemember;
};

}  // namespace dotloom
