#include "game/menu/screen/menu_pages.h"

#include <algorithm>
#include <initializer_list>

namespace dotloom {

DOTLOOM_COMPONENT(PhotosView)

namespace {

// Slides in from the left when coming from one of these pages, which lie to its right; else from the right.
WindowOpenStyle FromLeftAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> after) {
  return std::ranges::find(after, previous) != after.end() ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight;
}

}  // namespace

WindowOpenStyle PhotosView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous, {MainMenuPage::Settings});
}

}  // namespace dotloom
