// Couples a library list's own scroll with the page's outer scroll that carries the banner strip, so that the player
// sees one continuous scroll: upwards a drag first closes the strip and then scrolls the list; downwards it scrolls
// the list to its top and then opens the strip. The drag and its speed pass from one scroll to the other at the edges.
// The wheel takes the same road as a drag.
// Fields: scrollRect, libraryPageScroll, libraryPageView.
#pragma once

#include <optional>

#include "game/menu/strip_list_scroll.h"

namespace dotloom {

class IBannersAdapter;
class LibraryPageScroll;
class LibraryPageView;
class ScrollRect;

// The banner strip's hand-over is the one every strip above a list takes.
using BannerHandOver = ScrollHandOver;
inline std::optional<BannerHandOver> ChooseBannerHandOver(float dy, bool shown, bool hidden, bool listAtTop,
                                                          bool listEnabled, bool pageEnabled) {
  return ChooseHandOver(dy, shown, hidden, listAtTop, listEnabled, pageEnabled);
}

class TopBannerScrolling : public StripListScroll, public ScrollHandler {
 public:
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;
  void SetScrollActiveAndTranslateVelocity(bool isActive, bool isForce);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  IBannersAdapter* Banners() const;
  ScrollRect* Outer() const;
  void OnScrollValueChanged(Vec2 position);
  void OnScrollLibraryValueChanged();
  // Moves the scroll now active by the step and gives it the velocity.
  void Push(ScrollRect& to, float step, Vec2 velocity);
  std::optional<bool> IsStripClosed() const override;

  Handle<LibraryPageScroll> m_libraryPageScroll;
  Handle<LibraryPageView> m_libraryPageView;
  float m_lastMoveY = 0;  // The drag's last vertical step that moved.
};

}  // namespace dotloom
