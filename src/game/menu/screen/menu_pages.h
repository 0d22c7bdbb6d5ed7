// The page windows of the main menu that are not built elsewhere: the create page. It shows its empty state until its
// list is built.
#pragma once

#include <memory>
#include <string>

#include "game/menu/main_menu_sub_window.h"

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

class PhotosView : public MenuPageWindow {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Photos; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_createTab"; }
  void Init() {
    // PENDING: the photo pictures of the create page.
    m_inited = true;
  }
  void ReInit() { Init(); }
  void ForceUpdateWork(const std::string& saveId, const std::string& id) {
    // PENDING: refresh the cells that show the work, with the photo pictures.
  }
};

}  // namespace dotloom
