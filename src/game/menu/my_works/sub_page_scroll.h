// Couples a list's own scroll with the page's outer scroll that carries the banner strip, so that the player sees one
// continuous scroll: a drag or the wheel upwards first closes the strip and then scrolls the list; downwards it
// scrolls the list to its top and then opens the strip. The drag and its speed pass from one scroll to the other at
// the edges.
//
// Fields: scrollRect, fullPageScroll, pageRemember.
#pragma once

#include <optional>

#include "engine/ui/scroll_rect.h"
#include "game/menu/strip_list_scroll.h"

namespace dotloom {

class FullPageScroll;
class PageRemember;

class SubPageScroll : public StripListScroll, public ScrollHandler {
 public:
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  // The wheel takes the same road as a drag.
  void OnScroll(PointerEvent& event) override;

  void SetScrollActiveAndTranslateVelocity(bool isActive, bool isForce);
  // Snaps both scrolls to the top with the strip fully open, when it is neither open nor closed.
  void SetSateScrollToBannerView();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnScrollValueChanged(Vec2 position);
  void OnScrollLibraryValueChanged();
  void OnContentActiveStateChanged(bool active);
  ScrollRect& Outer() const;
  std::optional<bool> IsStripClosed() const override;

  Handle<FullPageScroll> m_fullPageScroll;
  Handle<PageRemember> m_pageRemember;
};

}  // namespace dotloom
