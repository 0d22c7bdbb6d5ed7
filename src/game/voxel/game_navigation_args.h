// What the 3D scene is opened with.
#pragma once

#include <memory>

#include "game/coloring/image_open_type.h"
#include "game/core/navigation/navigation_args.h"
#include "game/voxel/custom_vox.h"

namespace dotloom {

class ImageInfo;
class SavedWorkData3D;

// The voxel model of a 3D picture, as the catalogue fetches it.
using ImageAsset3D = CustomVox;

struct GameNavigationArgs : NavigationArgs {
  static constexpr const auto& kSceneName = scenes::kGame;

  GameNavigationArgs() : NavigationArgs(SceneType::Game, kSceneName) {}
  GameNavigationArgs(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ImageAsset3D> asset,
                     std::shared_ptr<SavedWorkData3D> savedWork, ImageOpenType openType, bool isStartFromStartScene)
      : NavigationArgs(SceneType::Game, kSceneName),
        ImageInfo(std::move(imageInfo)),
        Data(std::move(asset)),
        SavedWorkData(std::move(savedWork)),
        ImageOpenType(openType),
        IsStartFromStartScene(isStartFromStartScene) {}

  std::shared_ptr<dotloom::ImageInfo> ImageInfo;
  std::shared_ptr<ImageAsset3D> Data;  // Null when the model must be fetched again.
  std::shared_ptr<SavedWorkData3D> SavedWorkData;
  dotloom::ImageOpenType ImageOpenType = dotloom::ImageOpenType::New;
  bool IsStartFromStartScene = false;
};

}  // namespace dotloom
