// The completion sequence that plays over the board when the last cell or cube is coloured: the panels go, the camera
// zooms out, a congratulation line pops in, the colouring is replayed quickly, a celebration plays, and the game
// screen opens the win window. A skip button cuts it short once the line has appeared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Button;
class CameraManagerBase;
class CanvasGroup;
class Material;
class NewWorkbook;
class NewWorkbook3D;
class Node;
class NumberColoring;
class ParticleEmitter;
class RawImage;
class Text;
class Texture;

// Fields: cameraManager, winParticles, skipButtonGroup, skipButton, winProgressMesh.
class WinScreen : public Component {
 public:
  static constexpr float kHidePanelsSeconds = 0.3f;
  static constexpr float kPanelDrop = 300;
  static constexpr float kZoomOutSeconds = 0.3f;
  static constexpr int kTextGrowFrames = 12;
  static constexpr int kTextSettleFrames = 6;
  static constexpr float kTextStep = 1.0f / 6;
  static constexpr float kTextPeakScale = 1.6f;
  static constexpr int kSkipFadeFrames = 12;
  static constexpr float kParticleSeconds = 2;
  static constexpr float kSkipHideSeconds = 0.5f;
  static constexpr int kCubesPerFrame = 4;

  // The current colouring scene's sequence; null outside the colouring scenes.
  static Handle<WinScreen> Instance() { return Sole<WinScreen>::Get(); }

  void AnimateWin();
  void SkipClick();
  void SetViewCongratulationText(bool view);
  const std::string& TitleMessage() const { return m_titleMessage; }
  void SetTitleMessage(std::string message) { m_titleMessage = std::move(message); }
  // One piece of the comma-separated congratulation lines, with one leading space dropped.
  static std::string GetRandomMessage();
  static std::string PickMessage(const std::string& lines);
  void DebugInit();
  const std::shared_ptr<Texture>& ReplayTexture() const { return m_winProgressTex; }
  // The replay's own material, drawn as the board's result is, so that the board's glitter carries on over it.
  std::shared_ptr<Material> ReplayMaterial();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OpenWinScreen();
  void DisableBannerOnworkbook();
  void DisableSaveOnPause(bool value);
  void DisableLongtapIndicator();
  void ShowSkipButton();
  void HideSkipButton();
  void ForceZoomOut();
  void DisableCameraManager();
  void ShowAllCubes();
  void CoverBoard(const NumberColoring& board);
  Task<> AnimateRoutine();
  Task<> AnimateHidePanels();
  Task<> AnimateText();
  Task<> AnimateProgress();
  Task<> AnimateProgress2d();
  Task<> AnimateProgress3d();
  Task<> ShowSkipButtonRoutine();
  Task<> HideSkipButtonRoutine();

  std::string m_titleMessage;
  bool is3d = false;
  std::vector<Color32> _fullTexPixels;
  Handle<ParticleEmitter> m_winParticle;
  std::shared_ptr<Texture> m_winProgressTex;
  Handle<CameraManagerBase> m_cameraManager;
  Handle<Node> m_coloringPanel, m_topPanel, m_centreButton;
  std::vector<Handle<ParticleEmitter>> m_winParticles;
  Handle<Text> textTransform;
  Handle<NewWorkbook> newWorkbook;
  Handle<NewWorkbook3D> newWorkbook3d;
  Handle<CanvasGroup> m_skipButtonGroup;
  Handle<Button> m_skipButton;
  Handle<RawImage> m_winProgressMesh;
  std::shared_ptr<Material> m_replayMaterial;
  bool m_finished = false;
};

}  // namespace dotloom
