#include "game/menu/screen/menu_pages.h"

#include <algorithm>
#include <initializer_list>

namespace dotloom {

DOTLOOM_COMPONENT(DailyView)
DOTLOOM_COMPONENT(MyWorksPageView)
DOTLOOM_COMPONENT(PhotosView)

namespace {

// Slides in from the left when coming from one of these pages, which lie to its right; else from the right.
WindowOpenStyle FromLeftAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> after) {
  return std::ranges::find(after, previous) != after.end() ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight;
}

}  // namespace

WindowOpenStyle DailyView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous,
                       {MainMenuPage::MyWorks, MainMenuPage::InProgress, MainMenuPage::Photos, MainMenuPage::Settings});
}

WindowOpenStyle MyWorksPageView::GetOpenStyle(MainMenuPage previous) const {
  if (m_page == MainMenuPage::InProgress)
    return FromLeftAfter(previous, {MainMenuPage::Photos, MainMenuPage::Settings});
  return FromLeftAfter(previous, {MainMenuPage::InProgress, MainMenuPage::Photos, MainMenuPage::Settings});
}

WindowOpenStyle PhotosView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous, {MainMenuPage::Settings});
}

void MyWorksPageView::Init(MainMenuPage page) {
  const bool mine = page == MainMenuPage::MyWorks || page == MainMenuPage::InProgress;
  GetNode()->SetActive(mine);
  if (!mine) return;
  m_page = page;
  FastOpenContainer();
  m_inited = true;
}

}  // namespace dotloom
