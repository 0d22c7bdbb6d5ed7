// The 2D game screen: the window that frames the board with its top panel and the palette at the bottom, settles
// into place when it opens, credits the reward and opens the win window when the picture is complete, and takes the
// close button and the back key.
#pragma once

#include <vector>

#include "base/color.h"
#include "engine/tasks/task.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Animator;
class ColorsPanel;
class ImageInfo;
class SavedWorkData;
enum class AdState : int32_t;
enum class ResponseResult : int32_t;
enum class InterstitialPlacementType : int32_t;
class Loupe;
class GameScreenInterEmojiAnimation;

class NewWorkbook : public BaseWindow {
 public:
  static constexpr float kOpenDelay = 0.1f;
  static constexpr float kMaxFrameTime = 0.05f;
  static constexpr int kDefaultCellsLimit = 50;
  static constexpr float kShakeDelayAtOpen = 1;
  static constexpr float kShakeDelayAfterPopup = 0.5f;
  static constexpr float kFullProgress = 100;  // A work that opens complete.
  static constexpr float kMetaCoinsDelaySeconds = 1;

  // The game screen of the workbook scene, or null.
  static Handle<NewWorkbook> Current();

  std::string WindowName() const override { return "gamescreen"; }
  bool EnableBanner() const override { return enableBanner; }
  void DisableBannerOnWorkbook() { enableBanner = false; }

  void Open() override;
  bool Close() override;
  void BackButtonClick() override { CloseButtonClick(); }
  void CloseButtonClick() override;
  void Init(const std::vector<Color>& colors, int glitterType, bool isStartFromBoosterPanel,
            bool isNeedDeactivateColorOnStart);
  void OkButtonClick();
  void OpenWinWindow();
  bool CheckInterReady(InterstitialPlacementType placement) const;
  // True when no progress interstitial could show at the placement, so that a booster offer may open instead.
  bool CheckBusterShowingPopup(int placement) const {
    return !CheckInterReady(static_cast<InterstitialPlacementType>(placement));
  }
  // A screen point as a point of the screen's canvas; the name is that of the canvas the caller means.
  Vec2 ScreenToCanvas(const std::string& canvasName, Vec2 screenPoint) const;
  void CellFinderButtonClick();
  // Runs the action once no window has been open for a moment.
  Task<> WaitForAllPopupsAndDo(Action<> action);
  void CheatCompleteClick();

  Handle<Node> CameraSpace() const { return m_cameraSpace; }
  Handle<Loupe> GetLoupe() const { return m_loupe; }
  Handle<Node> CentrateButton() const { return m_centrateButton; }
  Handle<Animator> CentrateButtonAnimator() const;
  Handle<Node> TopPanel() const { return m_topPanel; }
  Handle<Node> CongratulationText() const { return m_congratulationText; }
  Handle<dotloom::ColorsPanel> ColorsPanel() const { return m_colorsPanel; }
  Handle<Node> ColorPanelContent() const;
  Handle<Node> ColoringPanel() const { return m_coloringPanel; }  // The palette's card, its content and backing.
  bool IsHidePanel() const { return isHidePanel; }
  bool IsOpening() const { return m_opening; }

  // content, topPanels, bottomPanels, colorsPanel, centrateButton, coloringPanel, topPanel, loupe, cameraSpace,
  // congratulationText, paletteAnimator
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;

 private:
  Task<> OpeningRoutine();
  void OnComplete();
  void OnBackKey();
  // The board asks for a progress interstitial: a right cell, a change of colour, a completed colour.
  void OnColorPixel();
  void OnChangeColor();
  void OnCompleteColorInter();
  void TryProgressInterstitial(InterstitialPlacementType placement);
  void OnInterStateChange(AdState state);
  void RestoreAfterInterstitial();
  // With the faces switched off: the palette slides away as the top panel fades, and back after the advert.
  Task<> HidePanelsBeforeInterstitial(Action<> onHidden);
  Task<> SlidePanels(Vec2 target, float topAlpha, float slideRate, float fadeRate);
  Task<> BringPanelsBack();
  // The face shown before a progress interstitial.
  Handle<GameScreenInterEmojiAnimation> InterEmojiAnimation();
  static constexpr char kInterEmojiTemplate[] = "ui/inter_emoji";
  Task<> FollowUpRoutine(std::shared_ptr<SavedWorkData> work, ResponseResult result);
  // The coin popups of a meta-game or event picture, then the next stage.
  void OfferCoinsBeforeNextStage(const std::shared_ptr<ImageInfo>& picture, int height);
  void NextStage();
  void OnPopupClosedForShake();

  bool enableBanner = true;
  bool isBackClick = false;
  Vec2 _contentSize, _contentPos;
  Vec2 m_contentRestSize, m_contentRestPos;
  Handle<Node> m_content;
  std::vector<Handle<Node>> m_topPanels, m_bottomPanels;
  Handle<Animator> m_paletteAnimator;
  Handle<dotloom::ColorsPanel> m_colorsPanel;
  Handle<Node> m_centrateButton;
  Handle<Node> m_coloringPanel, m_topPanel;
  bool isHidePanel = true;
  bool m_interHandlers = false;
  bool m_opening = true;
  bool m_panelsAway = false;
  Vec2 m_coloringPanelRest;
  Handle<Loupe> m_loupe;
  Handle<GameScreenInterEmojiAnimation> m_gsInterEmojiAnimation;
  Handle<Node> m_cameraSpace, m_congratulationText;
};

}  // namespace dotloom
