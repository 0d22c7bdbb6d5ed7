// The scroll of a list inside the library page. Whatever moves the list, a drag, a fling or the wheel, hands its
// motion to the page first: scrolling down folds the banner panel away before the list moves, and scrolling up past the
// list's top opens it again.
//
// A fast flick travels further, as on every vertical picture list.
//
// Fields (besides the scroll's): pageScroll.
#pragma once

#include "game/ui/scroll/fast_scroll_rect.h"

namespace dotloom {

class LibraryPageScroll;

class LibraryListScroll : public FastScrollRect {
 public:
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;
  void Describe(Fields& fields) override;

 protected:
  void OnLateUpdate() override;

 private:
  static constexpr float kAtTop = 0.5f;

  // Moves as much of the list's last motion as the page can take onto the page; true when it took any.
  bool HandOver(float motion);
  float ContentY() const;

  Handle<LibraryPageScroll> m_pageScroll;
  std::optional<PointerEvent> m_lastDrag;  // Where the finger was, to take the drag up again after a hand-over.
  float m_ownMotion = 0;                   // Moved under the finger since the last frame.
};

}  // namespace dotloom
