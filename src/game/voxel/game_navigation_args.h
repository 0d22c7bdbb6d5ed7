// What the 3D scene is opened with, and the 3D session's controllers that the core reaches.
#pragma once

#include <memory>

#include "game/coloring/image_open_type.h"
#include "game/core/navigation/navigation_args.h"
#include "game/core/orrin_singleton.h"
#include "game/menu/main_menu_page.h"
#include "game/voxel/custom_vox.h"

namespace dotloom {

class ImageInfo;
class SavedWorkData3D;

// The voxel model of a 3D picture, as the catalogue fetches it.
using ImageAsset3D = CustomVox;

struct GameNavigationArgs : NavigationArgs {
  static constexpr char kSceneName[] = "GameScene";

  GameNavigationArgs(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ImageAsset3D> asset,
                     std::shared_ptr<SavedWorkData3D> savedWork, ImageOpenType openType, bool isStartFromStartScene)
      : NavigationArgs(SceneType::Game, kSceneName),
        ImageInfo(std::move(imageInfo)),
        Asset(std::move(asset)),
        SavedWork(std::move(savedWork)),
        OpenType(openType),
        IsStartFromStartScene(isStartFromStartScene) {}

  std::shared_ptr<dotloom::ImageInfo> ImageInfo;
  std::shared_ptr<ImageAsset3D> Asset;
  std::shared_ptr<SavedWorkData3D> SavedWork;
  ImageOpenType OpenType;
  bool IsStartFromStartScene;
};

class ProgressManager : public OrrinSingleton<ProgressManager> {
 public:
  bool isExit = false;
  float Percent() const {
    // PENDING: the 3D work's progress.
    return 0;
  }
  void SaveWork(bool force) {
    // PENDING: save the 3D work.
  }
};

// The 3D game screen.
class NewWorkbook3D : public Component {
 public:
  void Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage page) {
    // PENDING: leave the 3D picture for the menu.
  }
};

}  // namespace dotloom
