// Remembers where a page of the menu was scrolled to, puts it back there when the page is shown again, and tells the
// menu which page was shown last.
//
// Fields: page, scrollRect, deactivateScrolling, deactivateLastPage.
#pragma once

#include "engine/ui/scroll_rect.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class PageRemember : public Component {
 public:
  static constexpr float kRestoreDelaySeconds = 0.1f;

  Event<> MovedToSavedPosition;  // The first time this component puts its page back.

  MainMenuPage MenuPage() const { return m_page; }
  void ShowLast();
  Task<> ShowLastPosition();

  void Describe(Fields& fields) override;

 protected:
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Record();

  Vec2 m_savedPosition;
  bool m_isAlreadyMoved = false;
  MainMenuPage m_page = MainMenuPage::None;
  Handle<ScrollRect> m_scrollRect;
  bool m_deactivateScrolling = false;
  bool m_deactivateLastPage = false;
};

}  // namespace dotloom
