// The window that holds the pages of the menu.
#pragma once

#include "base/color.h"
#include "engine/scene/component.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class MainMenu : public Component {
 public:
  static inline float BannerHeight = 490;
  static inline Color32 MainColorWhite{255, 255, 255, 255};

  void UpdateBonusTab(bool open) {
    // PENDING: refresh the bonus tab and its badge.
  }

  // PENDING: kept by the menu as it changes pages.
  static inline MainMenuPage LastPage = MainMenuPage::Library;
  static inline bool ForceOpenLibrary = false;
};

}  // namespace dotloom
