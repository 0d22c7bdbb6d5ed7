// The 3D colouring game of one model: it numbers the model's colours, keeps the count of cubes still to colour for
// each number, the cubes coloured right and the per-cube progress, decides when a colour and the whole model are
// complete, and raises the events that the palette, the game screen and the cube colouring follow.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/core/orrin_singleton.h"
#include "game/voxel/color_settings.h"
#include "game/voxel/vox_cube_item.h"

namespace dotloom {

class Camera;
class CameraManager3D;
class CustomVox;
class ImageInfo;
class VoxCubeRenderers;
struct VoxModelData;

// The cube tag by which touches knew cubes, and the switch of the debug labels, which nothing sets.
struct VoxConstants {
  static constexpr bool isTest = false;
  static constexpr char Tag[] = "Player";
};

class GameController : public OrrinSingleton<GameController> {
 public:
  // Null while no 3D model is being coloured.
  static Handle<GameController> Instance() { return Sole<GameController>::Get(); }

  Event<Color> OnColorComplete, OnColorUncomplete;
  Event<int, int, int> OnCheckColor;  // Position (number - 1), cubes done, cubes of the colour.
  Event<> OnRightColor, OnChangeColor, OnColorCompleteInterstitial, OnComplete;
  Event<const std::vector<Color>&> VoxLoadComplete;
  Event<float> DepthCameraChange;

  int CountUseBomb = 0, CountUseLasso = 0;
  int32_t MaxVoxCount = 0;  // Cubes to colour, set a frame after the model loads.
  bool IsCompletedColor = false;
  bool IsLongClick = false;
  int CubeCountInSession = 0;
  int BustersCountInSession = 0;
  bool LongTapIndicatorEnable = true;
  int32_t colorsCounter = 0;  // Cubes coloured right.

  // The model's palette is read.
  void Initilized(const VoxPalette& palette, bool isStartFromStartScene);
  void SetCustomData(std::shared_ptr<CustomVox> record);
  // Builds the cubes of the model; a second model is ignored.
  void SetVoxCubeItems(const VoxModelData& model);
  // False when the record's counts lack a colour of the model, which then cannot be completed.
  bool IsModelUsable() const;

  void SetCurrentIndexCollorPallete(int number, bool isFirstInitColor);
  void OnCubeColored(int number, bool onStart);
  void OnCubeUncolored(int number);
  void SetCubeItemProgress(const VoxCubeItem& cube);
  void SetCubeItemNoProgress(const VoxCubeItem& cube);
  void CheckColor(int number, bool onStart);
  // Restores the saved progress onto the cubes.
  void UpdateColors() { SetProgressOnCubes(); }
  void SetProgressOnCubes();
  // A finished work opened again: its cubes coloured and counted without a completion, so that its saves keep the
  // counts of its index row.
  void ShowCompletedWork(const std::vector<bool>& progress);
  void SetHighLightColorInCubeItems();
  void ChangeCamDepthPosition(float z);
  void SetTransparentColorByOffsetZ(float z);
  void OnDepthCameraChange(float z) { ChangeCamDepthPosition(z); }

  struct AnalyticsData {
    int coloredCubes = 0, doneColors = 0, cubes = 0, colors = 0;
  };
  bool TryGetAnalyticsData(AnalyticsData& data) const;
  int GetDoneColorCount() const;

  // The win screen's replay.
  void DisableVideoCubes(bool completed);
  void EnableVideoCube(int cube, bool completed);
  int GetCubesCount() const { return static_cast<int>(voxCubeItems.size()); }
  int ColorsCount() const { return static_cast<int>(colors.size()); }
  int CubeColorIndex(int cube) const;
  void SetCubeVisible(int cube, bool visible);
  Handle<Camera> VideoCamera() const { return m_videoCamera; }
  void SetVideoCamera(Handle<Camera> camera) { m_videoCamera = std::move(camera); }

  void IncreaseCubeCount() { ++CubeCountInSession; }
  void SetEventInterstitialRightColor() { OnRightColor.Raise(); }

  int CubesCount() const;
  int ColoredVoxCount() const { return colorsCounter; }
  const std::vector<VoxCubeItem>& VoxCubeItems() const { return voxCubeItems; }
  float Progress() const;
  const std::shared_ptr<CustomVox>& Record() const { return vox; }
  const std::shared_ptr<const VoxModelData>& Model() const { return m_model; }
  const std::shared_ptr<ImageInfo>& GetImageInfo() const { return m_imageInfo; }
  void SetImageInfo(std::shared_ptr<ImageInfo> picture) { m_imageInfo = std::move(picture); }
  Handle<CameraManager3D> CameraManager3DPtr() const { return m_cameraManager; }
  Handle<VoxCubeRenderers> Renderers() const { return m_renderers; }

  // The cube of a grid position, or null.
  VoxCubeItem* CubeAt(Vec3i position);
  int IndexOf(const VoxCubeItem& cube) const { return static_cast<int>(&cube - voxCubeItems.data()); }
  // Remaining cubes of a number, or null for a number the counts lack.
  int32_t* Remaining(int number);

  std::vector<VoxCubeItem> voxCubeItems;  // In creation order; never grows once built.
  std::shared_ptr<std::vector<bool>> VoxCubeProgress;
  std::vector<Color> colors;
  std::vector<int32_t> maxColorCount;  // Cubes of each number; index 0 stays 0.
  std::vector<int32_t> m_colorUse;
  std::map<int, bool> m_completedColors;  // By number: completed, or completed and reopened.

  // cameraManager, videoCamera, renderers, longTapIndicatorEnable
  void Describe(Fields& fields) override;

 protected:
  void LateAwake() override;
  void OnDestroy() override;

 private:
  Task<> CheckColorsRoutine();
  void UpdateSequence(int number);
  void OnModelComplete();

  ColorSettings m_colorSettings;
  std::shared_ptr<CustomVox> vox;
  std::shared_ptr<const VoxModelData> m_model;
  std::shared_ptr<ImageInfo> m_imageInfo;
  Handle<Camera> m_videoCamera;
  Handle<CameraManager3D> m_cameraManager;
  Handle<VoxCubeRenderers> m_renderers;
  bool isStartFromStartScene = false;
};

}  // namespace dotloom
