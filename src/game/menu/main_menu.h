// The window that holds the pages of the menu.
#pragma once

#include "base/color.h"
#include "engine/scene/component.h"
#include "game/menu/main_menu_page.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class MainMenu : public BaseWindow {
 public:
  static inline float BannerHeight = 490;
  static inline Color32 MainColorWhite{255, 255, 255, 255};

  std::string WindowName() const override {
    // PENDING: the menu's screen name.
    return {};
  }

  void UpdateBonusTab(bool open) {
    // PENDING: refresh the bonus tab and its badge.
  }

  void UpdateTabs() {
    // PENDING: refresh the tabs and their badges.
  }

  Handle<BaseWindow> CurrentPageWindow() const {
    // PENDING: the window of the page that is shown.
    return nullptr;
  }
  // PENDING: kept by the menu as it changes pages.
  static inline MainMenuPage LastPage = MainMenuPage::Library;
  static inline bool ForceOpenLibrary = false;
};

}  // namespace dotloom
