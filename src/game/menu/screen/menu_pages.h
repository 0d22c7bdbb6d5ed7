// The base of the main menu's page windows that are not picture lists; the create page's list is in game/photos.
#pragma once

#include <memory>
#include <string>

#include "game/menu/main_menu_sub_window.h"
#include "game/photos/photos_view.h"

namespace dotloom {

class Texture;

class MenuPageWindow : public BaseWindow, public IMainMenuSubWindow {
 public:
  bool Inited() const override { return m_inited; }
  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }
  virtual void MoveToTop() {}

 protected:
  bool IsMenuPageView() const override { return true; }
  bool m_inited = false;
};

}  // namespace dotloom
