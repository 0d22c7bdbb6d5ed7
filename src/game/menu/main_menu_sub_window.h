// What the main menu's page containers ask of the windows that open as its pages, such as the settings.
#pragma once

#include "game/menu/main_menu_page.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class IMainMenuSubWindow {
 public:
  virtual ~IMainMenuSubWindow() = default;

  virtual bool Inited() const = 0;
  virtual MainMenuPage GetMenuPage() const = 0;
  // How the window comes in after the page that was shown before.
  virtual WindowOpenStyle GetOpenStyle(MainMenuPage previousPage) const = 0;
};

}  // namespace dotloom
