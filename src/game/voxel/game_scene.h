// The root of the 3D scene: it waits for an optional interstitial, opens the model (progress, record, cameras,
// cubes), opens the 3D game screen once the palette is known and queues the 3D tutorial and the coins-at-start
// popup. A model that cannot be completed is dropped from the cache and the player goes back to the library.
#pragma once

#include <memory>
#include <vector>

#include "base/bytes.h"
#include "base/color.h"
#include "engine/tasks/task.h"
#include "game/coloring/image_open_type.h"
#include "game/core/navigation/base_scene.h"

namespace dotloom {

class Camera;
class ColorsPanel;
class CustomVox;
class GameController;
class ImageInfo;
class Loader3D;
class NewWorkbook3D;
class NumberColoring3D;
class SavedWorkData3D;

class GameScene final : public BaseScene {
 public:
  static constexpr float kStartInterDelay = 0.1f;
  static constexpr float kAfterStartInter = 1;
  static constexpr float kMainCameraSize = 21;
  static constexpr int kPaletteColorPage = 2;
  static constexpr int kPaletteBoosterPage = 0;
  static constexpr float kShakeAtOnce = 1;
  static constexpr float kShakeAfterPopup = 0.5f;

  // The picture now open in the 3D scene.
  static inline std::shared_ptr<ImageInfo> m_imageInfo;

  dotloom::SceneType SceneType() const override { return SceneType::Game; }
  void BackButtonActions() override;
  void OnNavigatedTo(const NavigationArgs* args) override;
  void OnNavigatedFrom() override;
  void OnWorkbookWindowOpened();
  void OpenImage(std::shared_ptr<ImageInfo> info, std::shared_ptr<CustomVox> vox,
                 std::shared_ptr<SavedWorkData3D> savedWorkData, ImageOpenType imageOpenType);
  void LoadCustomVox(std::shared_ptr<CustomVox> vox);
  void VoxLoad(ByteView bytes);
  void ClearVoxMeshes() {}  // Models are never built as meshes here, so there are none to clear.
  void ForceOpenBoost();
  void OnColorPageIndexOpened(int index);
  // A developer shortcut: colours the whole model.
  void CheatColorAll();
  bool IsOpened() const { return m_opened; }

  // saveCamera, videoCamera, mainCamera, videoWaiter
  void Describe(Fields& fields) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Task<> InterstitialStep();
  Task<> OpeningRoutine(std::shared_ptr<ImageInfo> info, std::shared_ptr<CustomVox> vox,
                        std::shared_ptr<SavedWorkData3D> savedWorkData, ImageOpenType imageOpenType);
  Task<> InterfaceRoutine(std::vector<Color> colors);
  void OnModelLoaded(const std::vector<Color>& colors);
  void EnqueueStartPopups();
  void OnPopupClosedForShake();
  // The model cannot be coloured to the end: forget its cached file and go back to the library.
  void DropUnusableModel();

  Handle<Node> saveCamera;
  Handle<Camera> videoCamera, m_mainCamera;
  std::shared_ptr<Loader3D> load3D;
  bool isPalette_scroll = false, isBoosters_show = false;
  std::shared_ptr<SavedWorkData3D> m_savedWorkData;
  Handle<NumberColoring3D> m_numberColoring3d;
  Handle<NewWorkbook3D> m_newWoorkBook3d;
  bool isStartFromStartScene = false;
  bool m_stopInit = true;
  bool m_opened = false;
  Handle<Node> m_videoWaiter;
  Handle<ColorsPanel> colorPanel;
};

}  // namespace dotloom
