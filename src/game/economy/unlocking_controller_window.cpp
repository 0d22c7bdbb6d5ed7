/*
 * Runs a popup that shows one sub-window at a time and routes its buttons to a payment, a rewarded
 * video or the collecting of boosters. One Init picks the sub-window for a picture or book, the
 * other takes the booster one, and results go to whichever was shown last. A video request sets
 * isButtonProcess against further presses, raises the main manager's wait flag, then plays a ready
 * video or polls for one in a routine. With no video or no network, the no-ads panel takes the
 * sub-window's place. Results, closing and disabling lower the wait flag again.
 */
#include "game/economy/unlocking_controller_window.h"

#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/info_header.h"
#include "game/economy/meta_waiter.h"
#include "game/economy/unlocking_no_ads_state.h"
#include "game/economy/unlocking_sub_window.h"
#include "game/economy/unlocking_sub_window_booster.h"
#include "game/menu/main_menu.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

void PlayClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
}

// Looks at the node's own flag and not at its parents, so a sub-window that is switched on counts
// as shown even while the popup around it is inactive.
template <class T>
bool IsShown(const Handle<T>& component) {
  return component && component->GetNode()->IsActiveSelf();
}

// Skips an empty handle, so a window may be set up with just some of the buttons.
void Bind(const Handle<Button>& button, UnlockingControllerWindow* window,
          void (UnlockingControllerWindow::*method)()) {
  if (button) button->OnClick.Add(window, method);
}

}  // namespace

// When no window can be opened the handler is answered at once with a refusal and a count of 0, so
// the requester is not left waiting for a reply.
void UnlockingControllerWindow::Open(UnlockingWindowMode mode, RewardHandler onResult) {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<UnlockingControllerWindow> window = windows ? windows->OpenUnlockingWindow() : nullptr;
  if (window) {
    window->Init(std::move(onResult), mode);
  } else if (onResult) {
    onResult(false, 0, UnlockingSubWindowBooster::kReason);
  }
}

// Entries may be empty handles; OnCreate skips those. A new sub-window has to be added here, or it
// gets no controller and HideAll does not hide it.
std::vector<Handle<UnlockingSubWindowBase>> UnlockingControllerWindow::SubWindows() const {
  return {m_unlockingSubWindowImage, m_unlockingSubWindowBook, mUnlockingSubWindowBooster, m_unlockingSubWindowCoins,
          m_unlockingSubWindowBookCoins};
}

void UnlockingControllerWindow::OnCreate() {
  WindowPopup::OnCreate();
  RouteCloseButtonToCloseButtonClick();
  // Cleared first so that the list holds each node once even if this runs again.
  m_subWindows.clear();
  const Handle<UnlockingControllerWindow> self(this);
  for (const Handle<UnlockingSubWindowBase>& sub : SubWindows()) {
    if (!sub) continue;
    m_subWindows.push_back(sub->GetNode());
    sub->SetController(self);
  }
  for (const Handle<Button>& button : m_watchButtons) {
    Bind(button, this, &UnlockingControllerWindow::ImageWatchButtonClick);
  }
  for (const Handle<Button>& button : m_payButtons) {
    Bind(button, this, &UnlockingControllerWindow::ImageWatchButtonClickByCoin);
  }
  Bind(m_tryAgainButton, this, &UnlockingControllerWindow::TryAgainClick);
  Bind(m_cancelButton, this, &UnlockingControllerWindow::CancelClick);
  Bind(m_boosterWatchButton, this, &UnlockingControllerWindow::BusterWatchButtonClick);
  Bind(m_boosterWatchTripleButton, this, &UnlockingControllerWindow::BusterWatchButtonClickTriple);
  Bind(m_collectOneButton, this, &UnlockingControllerWindow::BtnGetRewardOne);
  Bind(m_collectTripleButton, this, &UnlockingControllerWindow::BtnGetRewardTriple);
  Bind(m_collectOneOnTripleButton, this, &UnlockingControllerWindow::BtnGetRewardOneOnTriple);
  OnClose.Add(this, &UnlockingControllerWindow::OnClosed);
  // Set as soon as closing starts, not when it ends, so that CloseMe refuses a second call in
  // between.
  OnStartClose.Add(this, [this] { m_isClosing = true; });
}

void UnlockingControllerWindow::OnEnable() {
  WindowPopup::OnEnable();
  // A popup shown again after a close must be able to close again.
  m_isClosing = false;
}

// The header belongs to the scene and was only switched on for this popup, so it is hidden and the
// handle dropped, not destroyed.
void UnlockingControllerWindow::OnClosed() {
  if (m_infoHeader) m_infoHeader->GetNode()->SetActive(false);
  m_infoHeader = nullptr;
}

void UnlockingControllerWindow::OnDisable() {
  WindowPopup::OnDisable();
  // This stops WaitForVideo in the middle of a poll, so its own clean-up does not run. The lock
  // and the sub-window's wait state are therefore reset here by hand.
  StopAllRoutines();
  isButtonProcess = false;
  if (m_currentSubWindow) m_currentSubWindow->SetWaitState(false);
  // Nothing will answer a request any more, so the start screen must not wait for one.
  ClearWaitReward();
}

// Static, because the video callback also calls it once the popup no longer exists.
void UnlockingControllerWindow::ClearWaitReward() {
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->IsNeedWaitReward = false;
}

void UnlockingControllerWindow::SetWaitReward() {
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->IsNeedWaitReward = true;
}

// Only hides nodes; m_currentSubWindow keeps its old value until ShowSubWindow replaces it.
void UnlockingControllerWindow::HideAll() {
  for (const Handle<Node>& node : m_subWindows) {
    if (node) node->SetActive(false);
  }
  if (m_unlockingNoAdsState) m_unlockingNoAdsState->GetNode()->SetActive(false);
}

void UnlockingControllerWindow::ShowSubWindow(Handle<UnlockingSubWindowBase> subWindow) {
  m_currentSubWindow = std::move(subWindow);
  if (m_currentSubWindow) m_currentSubWindow->GetNode()->SetActive(true);
}

void UnlockingControllerWindow::Init(std::shared_ptr<ImageInfo> imageInfo, const std::string& from, int debugMode,
                                     Handle<InfoHeader> infoHeader) {
  HideAll();
  m_infoHeader = std::move(infoHeader);
  m_isPremiumPicture = true;
  const CoinsManager& coins = CoinsManager::Instance();
  // An old book's picture that the library lists on its own is unlocked on its own.
  const bool isBook = MainMenu::IsViewAsBook(*imageInfo);
  // The coin sub-windows need a coin mode switched on, a coin manager that is both initialised and
  // ready, and a debugMode of 0. Any other debugMode leads to the video sub-windows even when
  // coins are on. In both branches a book without its own sub-window falls back to the single
  // picture's one.
  if ((AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) && coins.IsInit() && coins.IsReady() && debugMode == 0) {
    if (isBook && m_unlockingSubWindowBookCoins) {
      ShowSubWindow(m_unlockingSubWindowBookCoins);
      m_unlockingSubWindowBookCoins->Init(imageInfo);
    } else if (m_unlockingSubWindowCoins) {
      ShowSubWindow(m_unlockingSubWindowCoins);
      m_unlockingSubWindowCoins->Init(imageInfo);
    }
    if (m_infoHeader) m_infoHeader->GetNode()->SetActive(true);
    RaiseCoinHeader();
  } else if (isBook && m_unlockingSubWindowBook) {
    ShowSubWindow(m_unlockingSubWindowBook);
    m_unlockingSubWindowBook->Init(imageInfo);
  } else if (m_unlockingSubWindowImage) {
    ShowSubWindow(m_unlockingSubWindowImage);
    m_unlockingSubWindowImage->Init(imageInfo);
  }
}

// The scene's coin header among the popups goes right after this one, so that the balance draws above its scrim.
void UnlockingControllerWindow::RaiseCoinHeader() {
  const Handle<Node> parent = GetNode()->Parent();
  if (!parent) return;
  for (const Handle<Node>& child : parent->Children()) {
    if (!child->GetComponent<InfoHeader>()) continue;
    // With the popup at index 3, a header at 1 is sent to 3, since the popup drops to 2 once the
    // header is taken out. A header at 5 is sent to 4, as the popup stays at 3.
    const int own = GetNode()->SiblingIndex();
    // Taken out from before the popup, the header leaves a gap that moves the popup one place down.
    child->SetSiblingIndex(child->SiblingIndex() < own ? own : own + 1);
    return;
  }
}

void UnlockingControllerWindow::Init(RewardHandler handler, UnlockingWindowMode mode) {
  m_isPremiumPicture = false;
  HideAll();
  if (!mUnlockingSubWindowBooster) return;
  // Made current before its Init, so that the video place and the results already refer to the
  // booster sub-window.
  ShowSubWindow(mUnlockingSubWindowBooster);
  mUnlockingSubWindowBooster->Init(nullptr, std::move(handler), mode);
}

void UnlockingControllerWindow::ImageWatchButtonClickByCoin() {
  if (isButtonProcess) return;
  isButtonProcess = true;
  PlayClick();
  const Handle<MainManager> manager = MainManager::Instance();
  // Read before SetWaitReward below raises the same flag. Under AbCoins a reward still awaited
  // blocks the payment; under AbCoins2 it does not.
  const bool waiting = manager && manager->IsNeedWaitReward;
  if (!((AbCoins::IsCoins() && !waiting) || AbCoins2::Instance().IsOn())) {
    AnalyticsManager::Instance().ScreenAction(WindowName(), "rewarded", false);
    return;
  }
  AnalyticsManager::Instance().ScreenAction(WindowName(), "coins", false);
  // Paying needs no video, so the flag is up only while OnFinishVideo runs, which lowers it at its
  // end. The press is passed on as a success, and the current sub-window does the rest.
  SetWaitReward();
  OnFinishVideo(true);
  isButtonProcess = false;
}

void UnlockingControllerWindow::ImageWatchButtonClick() {
  if (isButtonProcess) return;
  AnalyticsManager::Instance().ScreenAction(WindowName(), "rewarded", false);
  RequestVideo();
}

// Callers check isButtonProcess first; here it is taken. It is released when a video is about to
// show, when the wait ends, or when the popup closes or is disabled.
void UnlockingControllerWindow::RequestVideo() {
  isButtonProcess = true;
  PlayClick();
  SetWaitReward();
  TryStartRewardedVideo([this](bool rewarded) { OnRewardedVideoFinished(rewarded); }, nullptr);
}

void UnlockingControllerWindow::TryStartRewardedVideo(std::function<void(bool)> resultAction,
                                                      std::function<void()> closeAction) {
  if (AdsWrapper::Instance().IsVideoAvailable(CurrentVideoPlace())) {
    ShowRewardedVideo(std::move(resultAction), std::move(closeAction));
    return;
  }
  // The wait state is displayed by the sub-window, so it is switched on if nothing is visible. If
  // the no-ads panel is up, as after a press on try again, the panel stays instead.
  if (!IsShown(m_currentSubWindow) && !IsShown(m_unlockingNoAdsState) && m_currentSubWindow) {
    m_currentSubWindow->GetNode()->SetActive(true);
  }
  m_waiting = StartRoutine(WaitForVideo(std::move(resultAction), std::move(closeAction)));
}

// An empty place means that no sub-window has been chosen yet.
std::string UnlockingControllerWindow::CurrentVideoPlace() const {
  return m_currentSubWindow ? m_currentSubWindow->VideoPlace() : std::string();
}

void UnlockingControllerWindow::ShowRewardedVideo(std::function<void(bool)> resultAction,
                                                  std::function<void()> closeAction) {
  // The lock is released before the network check, so that the buttons work again whether the
  // video is shown or the offline panel comes up.
  isButtonProcess = false;
  if (!InternetReachabilityController::IsAvailable()) {
    ShowNoAds(true);
    ClearWaitReward();
    return;
  }
  if (m_currentSubWindow) m_currentSubWindow->GetNode()->SetActive(true);
  if (m_unlockingNoAdsState) m_unlockingNoAdsState->GetNode()->SetActive(false);
  // The result actions made in this class capture a raw this, so they may run only while this
  // handle still finds the window.
  const Handle<UnlockingControllerWindow> self(this);
  AdsWrapper::Instance().ShowVideo(
      CurrentVideoPlace(),
      [self, resultAction](bool rewarded) {
        if (self && resultAction) resultAction(rewarded);
        // A video that ends after the popup has gone must not leave the start screen waiting.
        if (!self) ClearWaitReward();
      },
      std::move(closeAction));
}

// Polls up to 10 times, 0.7 s apart, so it gives up after about 7 s; a video that turns up after 2
// s is noticed at the third poll, at 2.1 s. A released isButtonProcess also ends the loop, which
// is how the close button cancels the wait.
Task<> UnlockingControllerWindow::WaitForVideo(std::function<void(bool)> resultAction,
                                               std::function<void()> closeAction) {
  if (m_currentSubWindow) m_currentSubWindow->SetWaitState(true);
  // Taken once, so that every poll and the final check ask about the same place even if the
  // current sub-window changes meanwhile.
  const std::string place = CurrentVideoPlace();
  for (int poll = 0; poll < kVideoPolls; ++poll) {
    co_await WaitSeconds(kVideoPollSeconds);
    if (AdsWrapper::Instance().IsVideoAvailable(place) || !isButtonProcess) break;
  }
  if (m_currentSubWindow) m_currentSubWindow->SetWaitState(false);
  // A popup that is hidden or whose request was cancelled must neither start a video nor bring up
  // the no-ads panel.
  if (!GetNode()->IsActiveInTree() || !isButtonProcess) co_return;
  isButtonProcess = false;
  if (AdsWrapper::Instance().IsVideoAvailable(place)) {
    ShowRewardedVideo(std::move(resultAction), std::move(closeAction));
  } else {
    RewardedNotAvailibleAfterWaiting(std::move(resultAction));
  }
}

void UnlockingControllerWindow::RewardedNotAvailibleAfterWaiting(std::function<void(bool)> resultAction) {
  const bool online = InternetReachabilityController::IsAvailable();
  // Online, the request counts as failed and the action hears false; offline it is not called.
  // This comes before ShowNoAds, so the sub-window handles the failure first and is then hidden
  // behind the panel.
  if (online && resultAction) resultAction(false);
  ShowNoAds(!online);
  ClearWaitReward();
}

// The sub-window is hidden but stays current, so that CancelClick or a later reward can bring it
// back.
void UnlockingControllerWindow::ShowNoAds(bool offline) {
  if (m_currentSubWindow) m_currentSubWindow->GetNode()->SetActive(false);
  if (!m_unlockingNoAdsState) return;
  m_unlockingNoAdsState->GetNode()->SetActive(true);
  if (offline) {
    m_unlockingNoAdsState->InitDisabledView();
  } else {
    m_unlockingNoAdsState->InitNoRewardeView();
  }
}

// Acts only on success: the reward is shown in the sub-window, so that must replace the no-ads
// panel. After a failure the view stays as it was.
void UnlockingControllerWindow::ShowResultView(bool isGetReward) {
  if (!isGetReward) return;
  if (!IsShown(m_currentSubWindow) && m_currentSubWindow) m_currentSubWindow->GetNode()->SetActive(true);
  if (IsShown(m_unlockingNoAdsState)) m_unlockingNoAdsState->GetNode()->SetActive(false);
}

void UnlockingControllerWindow::OnFinishVideo(bool isGetReward) {
  ShowResultView(isGetReward);
  if (m_currentSubWindow) m_currentSubWindow->OnFinishVideo(isGetReward);
  ClearWaitReward();
}

// Differs from OnFinishVideo only in the sub-window method it calls, which lets a sub-window tell
// a watched video from a payment.
void UnlockingControllerWindow::OnRewardedVideoFinished(bool isGetReward) {
  ShowResultView(isGetReward);
  if (m_currentSubWindow) m_currentSubWindow->OnRewardedVideo(isGetReward);
  ClearWaitReward();
}

void UnlockingControllerWindow::TryAgainClick() {
  // While the panel's waiter is working, an attempt is already under way, and a second press must
  // not start another.
  if (!m_unlockingNoAdsState || m_unlockingNoAdsState->IsWaiterWorking()) return;
  m_unlockingNoAdsState->SetWaitingState();
  TryStartRewardedVideo([this](bool rewarded) { OnRewardedVideoFinished(rewarded); }, nullptr);
}

void UnlockingControllerWindow::CancelClick() {
  if (m_currentSubWindow) m_currentSubWindow->GetNode()->SetActive(true);
  if (m_unlockingNoAdsState) m_unlockingNoAdsState->GetNode()->SetActive(false);
}

void UnlockingControllerWindow::CloseButtonClick() {
  // The booster sub-window has a main view and a collect view under one window, so the close is
  // reported under the name of the view on screen. This is done before OnClose, while that view is
  // still the current one.
  const auto booster = m_currentSubWindow.As<UnlockingSubWindowBooster>();
  if (booster && !booster->IsMainPopup()) {
    AnalyticsManager::Instance().ScreenAction(UnlockingSubWindowBooster::BOOSTER_COLLECT_POPUP_NAME, "close", false);
  } else {
    AnalyticsManager::Instance().ScreenAction(WindowName(), "close", false);
  }
  if (m_currentSubWindow) {
    // A listener told of the close here may close the popup itself; CloseMe further down then
    // finds m_isClosing set and does nothing.
    m_currentSubWindow->OnClose();
    m_currentSubWindow->SetWaitState(false);
  }
  isButtonProcess = false;
  ClearWaitReward();
  PlayClick();
  CloseMe();
}

void UnlockingControllerWindow::CloseMe() {
  if (m_isClosing) return;
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(this));
  } else {
    Close();
  }
}

void UnlockingControllerWindow::BusterWatchButtonClick() { WatchForBoosters(false, "rewarded"); }

void UnlockingControllerWindow::BusterWatchButtonClickTriple() { WatchForBoosters(true, "actionx3"); }

void UnlockingControllerWindow::WatchForBoosters(bool triple, const std::string& action) {
  if (isButtonProcess || !mUnlockingSubWindowBooster) return;
  // The video's result says only whether a reward was earned, so the choice between the single and
  // the multiplied offer is stored before the request.
  mUnlockingSubWindowBooster->IsWatchingForMultiply = triple;
  AnalyticsManager::Instance().ScreenAction(UnlockingSubWindowBooster::EXTRA_BOOSTER_POPUP_NAME, action, false);
  RequestVideo();
}

void UnlockingControllerWindow::BtnGetRewardOne() { Collect(UnlockingSubWindowBooster::BOOSTER_COLLECT_POPUP_NAME); }

void UnlockingControllerWindow::BtnGetRewardTriple() { Collect(UnlockingSubWindowBooster::BOOSTER_COLLECT_POPUP_NAME); }

void UnlockingControllerWindow::BtnGetRewardOneOnTriple() {
  Collect(UnlockingSubWindowBooster::EXTRA_BOOSTER_POPUP_NAME);
}

// The buttons differ only in the screen name they pass; no amount is given, so that is left to the
// sub-window. The boosters are collected before the popup closes.
void UnlockingControllerWindow::Collect(const std::string& screen) {
  if (mUnlockingSubWindowBooster) mUnlockingSubWindowBooster->Collect(screen);
  CloseMe();
}

// Goes straight to the booster sub-window without making it the current one, so the booster Init
// should have run before.
void UnlockingControllerWindow::DebugInitForBooster(const std::string& view) {
  if (mUnlockingSubWindowBooster) mUnlockingSubWindowBooster->DebugInitView(view);
}

void UnlockingControllerWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("unlockingSubWindowBook", m_unlockingSubWindowBook)("unlockingSubWindowImage", m_unlockingSubWindowImage);
  fields("unlockingSubWindowBooster", mUnlockingSubWindowBooster)("unlockingNoAdsState", m_unlockingNoAdsState);
  fields("unlockingSubWindowCoins", m_unlockingSubWindowCoins);
  fields("unlockingSubWindowBookCoins", m_unlockingSubWindowBookCoins)("infoHeader", m_infoHeader);
  fields("watchButtons", m_watchButtons)("payButtons", m_payButtons)("tryAgainButton", m_tryAgainButton);
  fields("cancelButton", m_cancelButton)("boosterWatchButton", m_boosterWatchButton);
  fields("boosterWatchTripleButton", m_boosterWatchTripleButton)("collectOneButton", m_collectOneButton);
  fields("collectTripleButton", m_collectTripleButton)("collectOneOnTripleButton", m_collectOneOnTripleButton);
}

DOTLOOM_COMPONENT(UnlockingControllerWindow)

}  // namespace dotloom
