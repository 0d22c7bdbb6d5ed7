// The page windows of the main menu besides the library: the daily pictures, the player's works and the create page.
// Each shows its empty state until its list is built.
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

class DailyView : public MenuPageWindow {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Daily; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_dailyTab"; }
  void Init() {
    // PENDING: the daily pictures by month.
    m_inited = true;
  }
  void PrepareTodayPicture() {
    // PENDING: today's picture and its preview.
  }
  void TryFindColoredPic() {
    // PENDING: today's picture's last completed work.
  }
  bool IsTodayPictureExist() const {
    // PENDING: whether today has a picture.
    return false;
  }
  // Today's picture, its id and the coloured layer of its last completed work; empty while there is none.
  std::shared_ptr<Texture> TodayPicTexture() const {
    // PENDING: today's picture as the daily tab loaded it.
    return nullptr;
  }
  std::string TodayPicId() const {
    // PENDING: the id of today's picture.
    return {};
  }
  std::shared_ptr<Texture> TodayColoredTexture() const {
    // PENDING: the colouring layer of today's completed work.
    return nullptr;
  }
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
};

}  // namespace dotloom
