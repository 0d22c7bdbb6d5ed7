// The lock popup of the free economy: one window whose sub-windows unlock a picture or a book for coins or a video,
// or offer boosters for a video. It asks for videos, waits for one up to 7 s, and shows the no-video panel when none
// comes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/economy/unlocking_window_mode.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class ImageInfo;
class InfoHeader;
class UnlockingNoAdsState;
class UnlockingSubWindowBase;
class UnlockingSubWindowBook;
class UnlockingSubWindowBookCoins;
class UnlockingSubWindowBooster;
class UnlockingSubWindowCoins;
class UnlockingSubWindowImage;

// Fields as WindowPopup's, and unlockingSubWindowBook, unlockingSubWindowImage, unlockingSubWindowBooster,
// unlockingNoAdsState, unlockingSubWindowCoins, unlockingSubWindowBookCoins, infoHeader, watchButtons, payButtons,
// tryAgainButton, cancelButton, boosterWatchButton, boosterWatchTripleButton, collectOneButton, collectTripleButton,
// collectOneOnTripleButton.
class UnlockingControllerWindow : public WindowPopup {
 public:
  // (success, count, reason): boosters granted, or (false, 0, "ad") when the popup is closed.
  using RewardHandler = std::function<void(bool, int, const std::string&)>;
  static constexpr char kWindowName[] = "unlock_premium_popup";
  static constexpr float kVideoPollSeconds = 0.7f;
  static constexpr int kVideoPolls = 10;

  // Opens the popup for a booster request.
  static void Open(UnlockingWindowMode mode, RewardHandler onResult);

  // For a locked picture or book picture; `from` names the place that opened it.
  void Init(std::shared_ptr<ImageInfo> imageInfo, const std::string& from, int debugMode,
            Handle<InfoHeader> infoHeader);
  // For a booster request.
  void Init(RewardHandler handler, UnlockingWindowMode mode);

  void ImageWatchButtonClick();
  void ImageWatchButtonClickByCoin();
  void TryAgainClick();
  void CancelClick();
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  void BusterWatchButtonClick();
  void BusterWatchButtonClickTriple();
  void BtnGetRewardOne();
  void BtnGetRewardTriple();
  void BtnGetRewardOneOnTriple();
  void DebugInitForBooster(const std::string& view);

  // The result of the pay button, and of every video.
  void OnFinishVideo(bool isGetReward);
  // The result of a rewarded video: a coin sub-window unlocks for it rather than charging.
  void OnRewardedVideoFinished(bool isGetReward);
  // Shows a video when one is ready, else waits for one.
  void TryStartRewardedVideo(std::function<void(bool)> resultAction, std::function<void()> closeAction);

  Handle<UnlockingSubWindowBase> CurrentSubWindow() const { return m_currentSubWindow; }
  Handle<UnlockingNoAdsState> NoAdsState() const { return m_unlockingNoAdsState; }
  bool IsWaitingForVideo() const { return m_waiting.IsRunning(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HideAll();
  void ShowSubWindow(Handle<UnlockingSubWindowBase> subWindow);
  void RaiseCoinHeader();
  void ShowRewardedVideo(std::function<void(bool)> resultAction, std::function<void()> closeAction);
  Task<> WaitForVideo(std::function<void(bool)> resultAction, std::function<void()> closeAction);
  void RewardedNotAvailibleAfterWaiting(std::function<void(bool)> resultAction);
  void ShowNoAds(bool offline);
  void OnClosed();
  static void ClearWaitReward();
  static void SetWaitReward();
  void ShowResultView(bool isGetReward);
  // The button lock, the click and the main manager's wait flag, then the video.
  void RequestVideo();
  void WatchForBoosters(bool triple, const std::string& action);
  void Collect(const std::string& screen);
  // Once: a board that hears a declined offer closes the popup itself, inside the close button's own close.
  void CloseMe();
  std::string CurrentVideoPlace() const;
  std::vector<Handle<UnlockingSubWindowBase>> SubWindows() const;

  int m_savedDebugParam = -1;
  bool isButtonProcess = false;
  bool m_isPremiumPicture = false;
  bool m_isClosing = false;
  std::vector<Handle<Node>> m_subWindows;
  Handle<UnlockingSubWindowBase> m_currentSubWindow;
  Handle<InfoHeader> m_infoHeader;
  Handle<UnlockingSubWindowBook> m_unlockingSubWindowBook;
  Handle<UnlockingSubWindowImage> m_unlockingSubWindowImage;
  Handle<UnlockingSubWindowBooster> mUnlockingSubWindowBooster;
  Handle<UnlockingNoAdsState> m_unlockingNoAdsState;
  Handle<UnlockingSubWindowCoins> m_unlockingSubWindowCoins;
  Handle<UnlockingSubWindowBookCoins> m_unlockingSubWindowBookCoins;
  std::vector<Handle<Button>> m_watchButtons;
  std::vector<Handle<Button>> m_payButtons;
  Handle<Button> m_tryAgainButton;
  Handle<Button> m_cancelButton;
  Handle<Button> m_boosterWatchButton;
  Handle<Button> m_boosterWatchTripleButton;
  Handle<Button> m_collectOneButton;
  Handle<Button> m_collectTripleButton;
  Handle<Button> m_collectOneOnTripleButton;
  Routine m_waiting;
};

}  // namespace dotloom
