// What a scene is opened with: the scene's name and kind, and what the kind needs.
#pragma once

#include <memory>
#include <string>

#include "game/core/scene_names.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

// Forward declarations are enough here, since the argument structs only hold shared pointers to
// these two types.
class ImageInfo;
class ISavedWorkData;

enum class SceneType { Undefined = 0, Menu = 1, Workbook = 2, Game = 3 };

struct NavigationArgs {
  NavigationArgs(dotloom::SceneType sceneType, std::string sceneName)
      : SceneName(std::move(sceneName)), SceneType(sceneType) {}
  // Virtual because the navigation service keeps every kind through a pointer to this base. It
  // also lets a receiver of the base pointer find the actual kind with dynamic_cast.
  virtual ~NavigationArgs() = default;

  std::string SceneName;
  // This member hides the enum's name inside the struct, so the type is spelled
  // dotloom::SceneType. SceneType::Menu in the derived constructors still names the enum, because
  // lookup before :: ignores data members.
  dotloom::SceneType SceneType;
};

struct MenuNavigationArgs : NavigationArgs {
  static constexpr const auto& MapSceneName = scenes::kMenu;

  explicit MenuNavigationArgs(dotloom::MainMenuPage page = MainMenuPage::None)
      : NavigationArgs(SceneType::Menu, MapSceneName), MainMenuPage(page) {}

  dotloom::MainMenuPage MainMenuPage;
};

struct WorkbookNavigationArgs : NavigationArgs {
  static constexpr const auto& GameSceneName = scenes::kWorkbook;

  // For a picture chosen on a menu page: SavedWorkData stays null and Part stays 0.
  WorkbookNavigationArgs(std::shared_ptr<dotloom::ImageInfo> imageInfo, MainMenuPage page)
      : NavigationArgs(SceneType::Workbook, GameSceneName), ImageInfo(std::move(imageInfo)), Page(page) {}
  // For saved work alone: ImageInfo stays null, so a reader must test it before use, and Page
  // stays None.
  explicit WorkbookNavigationArgs(std::shared_ptr<ISavedWorkData> savedWork)
      : NavigationArgs(SceneType::Workbook, GameSceneName), SavedWorkData(std::move(savedWork)) {}
  WorkbookNavigationArgs(std::shared_ptr<dotloom::ImageInfo> imageInfo, int part,
                         std::shared_ptr<ISavedWorkData> savedWork)
      : NavigationArgs(SceneType::Workbook, GameSceneName),
        ImageInfo(std::move(imageInfo)),
        SavedWorkData(std::move(savedWork)),
        Part(part) {}

  std::shared_ptr<dotloom::ImageInfo> ImageInfo;
  MainMenuPage Page = MainMenuPage::None;
  std::shared_ptr<ISavedWorkData> SavedWorkData;
  int Part = 0;
};

}  // namespace dotloom
