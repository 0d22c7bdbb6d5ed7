// The popups that tell the player about a picture's coins: the offer to double them as a new picture opens, the
// short tip, and the two popups after a finished picture that fly the reward into the coin badge, one of them
// offering a rewarded video that pays it once more.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/color.h"
#include "base/random.h"
#include "engine/tween/tween.h"
#include "game/core/internet_reachability_controller.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class CoinsRewardAnimator;
class Graphic;
class ImageInfo;
class MetaCoinsPopupStateComplete;
class MetaWaiter;
class Text;
class UnlockingNoAdsState;
enum class RewardedRequestStatus : int32_t;

// What the two video popups share: the video button and its states, the wait for a video and the no-video panel.
// Fields as WindowPopup's, and noAdsState, mainState, metaWaiter, adsButton, claimButton, noConnectionIcon, adsIcon,
// completedIcon, adButtonBg, adButtonText, tryAgainButton, cancelButton.
class CoinsVideoPopup : public WindowPopup {
 public:
  static constexpr char kVideoPlace[] = "meta_coins";
  static constexpr int kWaitSeconds = 7;
  static inline const Color kDefaultButton{Color32{46, 134, 237, 255}};
  static inline const Color kGreyButton{Color32{234, 238, 243, 255}};
  static inline const Color kGreyLabel{Color32{173, 182, 194, 255}};

  void StartRewarded();
  void BreakWaiting();
  void NoAdsStateClickCancel();
  void NoAdsStateClickTryAgain() { StartRewarded(); }
  // The advert rules' answer to a video request.
  virtual void OnRequestVideo(RewardedRequestStatus status) = 0;
  int CurrentReward() const { return m_currentReward; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

  virtual void Claim() = 0;
  virtual void ShowNoAdsPanel(bool shown);
  void FollowInternet();
  virtual void OnInternet(NetworkReachability status) {}
  void SetWaitingState();
  void SetDefaultState();
  void SetOfflineButton();
  void ShowNoVideoPanel();
  bool IsNoAdsShown() const;

  std::shared_ptr<ImageInfo> _imageInfo;
  std::function<void()> m_closeHandler;
  bool m_isWaiting = false;
  bool m_isAnimating = false;
  int m_currentReward = 0;
  // The popup's own countdown is hidden again in the default state even while the no-video panel shows.
  bool m_hidesOwnCountdownAlways = false;
  Handle<UnlockingNoAdsState> m_noAdsState;
  Handle<Node> m_mainState;
  Handle<MetaWaiter> m_metaWaiter;
  Handle<Button> m_adsButton;
  Handle<Button> m_claimButton;
  Handle<Node> m_noConnectionIcon;
  Handle<Node> m_adsIcon;
  Handle<Node> m_completedIcon;
  Handle<Graphic> m_adButtonBg;
  Handle<Text> m_adButtonText;
  Handle<Button> m_tryAgainButton;
  Handle<Button> m_cancelButton;
};

// Fields as CoinsVideoPopup's, and rewardPriceText.
class CoinsAtStartPopup : public CoinsVideoPopup {
 public:
  static constexpr char kWindowName[] = "CoinsAtStartPopup";
  static constexpr float kLockSeconds = 0.6f;
  enum class AdButtonState : int32_t { Default = 0, NoConnection = 1, Completed = 2 };

  void Init(std::shared_ptr<ImageInfo> imageInfo, int height, std::function<void()> closeHandler);
  void Claim() override;
  void SetConnectionState(NetworkReachability status);
  bool Close() override;
  void DebugInit(int param) override;
  std::string WindowName() const override { return kWindowName; }
  AdButtonState ButtonState() const { return m_buttonState; }
  void OnRequestVideo(RewardedRequestStatus status) override;
  void Describe(Fields& fields) override;

 protected:
  void OnInternet(NetworkReachability status) override { SetConnectionState(status); }

 private:
  void SetAdButtonState(AdButtonState state);
  void SetCompleteState();
  void ExtraReward();
  void WriteRewardLine();
  Task<> LockAfterVideo();

  Handle<Text> m_rewardPriceText;
  AdButtonState m_buttonState = AdButtonState::Default;
  bool m_followsInternet = false;
};

// Fields as WindowPopup's, and rewardPriceText, windowName.
class CoinsTipAtStartPopup : public WindowPopup {
 public:
  static constexpr float AnimationDuration = 0.3f;
  static constexpr float kShownSeconds = 2.3f;

  void Init(int reward);
  void FastOpen(bool sendAnalytics) override;
  bool Close() override { return Close(WindowOpenStyle::Fade); }
  bool Close(WindowOpenStyle style) override;
  void CloseButtonClick() override;
  // The line alone: a preview stays until it is closed.
  void DebugInit(int param) override;
  std::string WindowName() const override { return m_windowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  Task<> OpenFadeRoutine() override;
  Task<> CloseFadeRoutine() override;

 private:
  Handle<Text> m_rewardPriceText;
  float m_offset = 30;
  Tween _animTween;
  Tween _timerTween;
  std::string m_windowName = "coins_tip_at_start";
};

// Fields as WindowPopup's, and coinsRewardAnimator, coinsStack, rewardText, container, rays, windowName.
class CoinsWinscreenAutoPopup : public WindowPopup {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kPunchSeconds = 0.6f;
  static constexpr float kRaysDegreesPerSecond = -9;
  static constexpr float kRaysPassSeconds = 3600;

  void Init(std::shared_ptr<ImageInfo> imageInfo, int height, Vec3 centerWorld, std::function<void()> closeHandler);
  void Open() override { Open(WindowOpenStyle::Fade); }
  using WindowPopup::Open;
  void FastOpen(bool sendAnalytics) override;
  bool Close() override { return Close(WindowOpenStyle::Fade); }
  using WindowPopup::Close;
  void BackButtonClick() override {}
  std::string WindowName() const override { return m_windowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  Task<> OpenFadeRoutine() override;
  Task<> CloseFadeRoutine() override;

 private:
  void StartFlying();
  void OnAnimationComplete();

  Handle<CoinsRewardAnimator> m_coinsRewardAnimator;
  Handle<Node> m_coinsStack;
  Handle<Text> m_rewardText;
  Handle<Node> m_container;
  Handle<Node> m_rays;
  Tween _tween;
  Tween _raysTween;
  std::function<void()> _closeHandler;
  std::shared_ptr<ImageInfo> m_imageInfo;
  int m_reward = 0;
  std::string m_windowName = "coins_winscreen_auto";
};

// Fields as CoinsVideoPopup's, and congratulationText, coinsReward, coinsRewardAnimator, completeState,
// completeClaimButton, noWiFiButton, noWifiButtonCoins2, noThanksButton, coinsPanel.
class CoinsWinscreenPopup : public CoinsVideoPopup {
 public:
  static constexpr char kWindowName[] = "CoinsWinscreenPopup";
  static inline const Color kAnimatingColor{Color32{186, 214, 248, 255}};

  void Init(std::shared_ptr<ImageInfo> imageInfo, int height, std::function<void()> closeHandler);
  void Claim() override;
  void NoWiFiState(NetworkReachability status);
  bool Close() override;
  void BackButtonClick() override;
  void DebugInit(int param) override;
  void DebugNoAds();
  std::string WindowName() const override { return _windowName; }
  bool UsedRewardedBooster() const { return _usedRewardedBooster; }
  void OnRequestVideo(RewardedRequestStatus status) override;
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnInternet(NetworkReachability status) override { NoWiFiState(status); }
  void ShowNoAdsPanel(bool shown) override;

 private:
  void ExtraReward();
  void FillCompletePanel(int reward);
  void SetAnimatingLook();
  std::string CongratulationLine() const;
  std::string TitleLine();

  Random::Stream m_titleDraws{"coins popup title"};
  bool _usedRewardedBooster = false;
  std::string _windowName = kWindowName;
  Handle<Text> m_congratulationText;
  Handle<Text> m_coinsReward;
  Handle<CoinsRewardAnimator> m_coinsRewardAnimator;
  Handle<MetaCoinsPopupStateComplete> m_completeState;
  Handle<Button> m_completeClaimButton;
  Handle<Button> m_NoWiFiButton;
  Handle<Button> m_noWifiButtonCoins2;
  Handle<Button> m_NoThanksButton;
  Handle<Node> coinsPanel;
};

}  // namespace dotloom
