// The window that holds the pages of the menu.
#pragma once

#include <map>

#include <memory>
#include <optional>
#include <string>

#include "base/color.h"
#include "engine/scene/component.h"
#include "game/menu/main_menu_page.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class ImageInfo;
class ImagesInfo;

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

  // A work was deleted: the daily tab looks again for today's coloured picture.
  void TryFindColoredPic() {
    // PENDING: the daily view's TryFindColoredPic.
  }

  void UpdateMyWorksViews() {
    // PENDING: rebuild the my-works and in-progress views.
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
  // The scroll position each page returns to.
  static inline std::map<MainMenuPage, float> PageLastPositions;
  static inline bool ForceOpenLibrary = false;
  // Forgets the library's remembered scroll position.
  static void ClearLastOpenedPosition() {
    // PENDING: set the remembered position to -1.
  }

  // What the menu remembers across scenes.
  static inline std::optional<std::string> ImageId;
  static inline std::optional<std::string> WorkId;
  static inline std::shared_ptr<ImageInfo> LastBookImage;
  static inline int NewContentCount = 0;

  static bool IsViewAsBook() {
    // PENDING: true once the remote book launch date plus 2 days has passed.
    return false;
  }
  void Init(MainMenuPage page, bool fromGameScene) {
    // PENDING: open the page.
  }
  void UpdateLibrary(std::shared_ptr<ImagesInfo> images) {
    // PENDING: hand the lists to the pages.
  }
  void UpdateDailyTab(std::shared_ptr<ImagesInfo> images) {
    // PENDING: rebuild the daily tab.
  }
};

}  // namespace dotloom
