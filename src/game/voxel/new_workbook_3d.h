// The 3D game screen: the window that frames the model between its top panel and the palette, settles into place
// when it opens, hides its panels for an in-game interstitial, credits the coins and starts the win sequence when the
// model is complete, and leads the player out, saving first, to the win window or back to the library.
#pragma once

#include <vector>

#include "base/color.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/menu/main_menu_page.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Animator;
class ColorsPanel;
class GameScene;
class GameScreenInterEmojiAnimation;
class Graphic;
class NumberColoring3D;
class Text;
enum class AdState : int32_t;
enum class InterstitialPlacementType : int32_t;
enum class ResponseResult : int32_t;

class NewWorkbook3D : public BaseWindow {
 public:
  static constexpr int kDefaultCellsLimit = 50;
  static constexpr char kCellsLimitKey[] = "gs_inter_cells_limit_3d";
  static constexpr float kOpenDelay = 0.1f;
  static constexpr float kMaxFrameTime = 0.05f;
  static constexpr float kPanelDrop = 300;
  static constexpr float kHideSpeed = 0.3f;
  static constexpr float kShowSpeed = 5;
  static constexpr float kShowDuration = 3;
  static constexpr float kArrived = 0.01f;
  static constexpr float kFullProgress = 100;
  static constexpr char kDifficulty[] = "3D";

  // The game screen of the 3D scene, or null.
  static Handle<NewWorkbook3D> Current() { return Sole<NewWorkbook3D>::Get(); }

  std::string WindowName() const override { return "gamescreen"; }
  bool EnableBanner() const override { return enableBanner; }
  void Open() override;
  bool Close() override;
  void BackButtonClick() override { CloseButtonClick(); }
  void BackButtonClickFadeIn(bool isNeedFadeIn) override;
  void BackButtonClickFadeIn(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage);
  void CloseButtonClick() override;
  void SendScreenOpened() override;

  void Init(const std::vector<Color>& colors);
  bool CheckInterReady(InterstitialPlacementType placement) const;
  void OpenWinWindow();
  void OkButtonClick();
  void CloseCompletedPlateButtonClick();
  void Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage);
  void SetBlockPlaneEnable(bool enabled);
  void DisableBannerOnWorkbook() { enableBanner = false; }
  void RemoveVideoWaiter();
  void CompleteColor(Color) {}
  void CheatButtonClick() {}
  // The win window saves again without a new preview shot.
  void SaveWorkWithoutShot(bool force);

  Handle<Node> ColorPanelContent() const;
  Handle<Node> TopPanel() const { return m_topPanel; }
  Handle<Text> CongratulationText() const { return m_congratulationText; }
  Handle<dotloom::ColorsPanel> ColorsPanel() const { return m_colorsPanel; }
  Handle<dotloom::ColorsPanel> GetColorPanel() const { return m_colorsPanel; }
  Handle<Node> CameraSpace() const { return m_content; }
  Handle<Node> CentrateButton() const;
  bool IsHidePanel() const { return isHidePanel; }
  bool IsOpening() const { return m_opening; }

  bool DisableSaveOnPause = false;  // Leaving the app does not save while it is set.

  // content, topPanels, bottomPanels, colorPanelAnimator, colorsPanel, blockPlane, videoWaiter, completedPlane,
  // completePlateElements, coloringPanel, topPanel, congratulationText, numberColoring
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void InitUIHandlers() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;

 private:
  Task<> OpeningRoutine();
  void OnBackKey();
  void OnComplete();
  void CreditCompletionReward();
  void OnRightColor();
  void OnChangeColor();
  void OnCompleteColorInterstitial();
  void ShowInterOnProgress(InterstitialPlacementType placement);
  void OnInterStateChange(AdState state);
  void AnimateBeforeGsInter(Action<> endAction);
  void AnimateAfterGsInter(Action<> endAction);
  Task<> HidePanelsRoutine(Action<> endAction);
  Task<> ShowPanelsRoutine(Action<> endAction);
  void ZoomBack();
  Handle<GameScreenInterEmojiAnimation> InterEmojiAnimation();
  void InnerCloseButtonClick(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage);
  Task<> ExitRoutine(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage);
  Task<> WinWindowRoutine(ResponseResult answer);
  void ReportLeaving(bool markQuit);
  void SendLongtapsUsed();

  bool enableBanner = true;
  bool isHidePanel = true;
  bool isBackClick = false;
  bool m_opening = true;
  bool m_interHandlers = false;
  bool m_exiting = false;
  Handle<GameScene> gameScene;
  float pos = 0;
  Handle<NumberColoring3D> m_numberColoring3D;
  Handle<Node> m_content;
  std::vector<Handle<Node>> m_topPanels, m_bottomPanels;
  Handle<Animator> m_colorPanelAnimator;
  Handle<dotloom::ColorsPanel> m_colorsPanel;
  Handle<Node> m_blockPlane, m_videoWaiter, m_completedPlane;
  std::vector<Handle<Graphic>> m_completePlateElements;
  Handle<Node> m_coloringPanel, m_topPanel;
  Handle<Text> m_congratulationText;
  Handle<GameScreenInterEmojiAnimation> gsInterEmojiAnimation;
  Vec2 m_contentRestSize, m_contentRestPos;
};

}  // namespace dotloom
