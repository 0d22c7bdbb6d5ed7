/*
 * Tells the player of coin rewards in four popups: an offer at the start of a picture to double
 * its reward by a video, a tip that closes itself, and two popups after a finished picture, one
 * automatic and one with a video offer. The two video popups share a base that sends the ad
 * request, shows the wait and can fall back to a no-ads panel, while the derived popup decides
 * what an answer means. The balance in CoinsManager is shared state: its Reward part stands for
 * coins still in flight, which the popups after a finished picture set to zero when they go.
 */
#include "game/economy/coin_reward_popups.h"

#include "base/format.h"
#include "base/random.h"
#include "base/strings.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/economy/coins_manager.h"
#include "game/economy/fly_coin.h"
#include "game/economy/meta_waiter.h"
#include "game/economy/unlocking_no_ads_state.h"
#include "game/meta/meta_popups.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {
namespace {

// What the debug tools' preview of the popup after a finished picture shows as its reward.
constexpr int kDebugReward = 200;

void ShowNode(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
template <class T>
void ShowComponent(const Handle<T>& component, bool shown) {
  if (component) component->GetNode()->SetActive(shown);
}
template <class T>
bool IsShown(const Handle<T>& component) {
  return component && component->GetNode()->IsActiveSelf();
}
std::string Number(int value) { return LocalizationManager::LocalizationNumber(std::to_string(value)); }
std::string RewardLine(int reward) {
  return Format(LocalizationManager::Instance().GetString("coins_reward_popup_description"), Number(reward));
}
void PlayCoin() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayCoin();
}
NetworkReachability Reachability() { return InternetReachabilityController::Current(); }
Coins& Balance() { return CoinsManager::Instance().GetCoins(); }
// A reward popup that goes before all its coins have landed leaves nothing in flight, so the header shows it all.
void LandWhatIsLeft() {
  // Written only when something is left, so it can be called from both closing and destruction.
  if (CoinsManager::Instance().IsInit() && Balance().Reward() != 0) Balance().SetReward(0);
}
void CloseWindow(BaseWindow* window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(window));
  } else {
    window->SimpleClose();
  }
}

}  // namespace

// ---- The video popups

void CoinsVideoPopup::OnCreate() {
  WindowPopup::OnCreate();
  if (m_adsButton) m_adsButton->OnClick.Add(this, &CoinsVideoPopup::StartRewarded);
  if (m_claimButton) m_claimButton->OnClick.Add(this, [this] { Claim(); });
  if (m_tryAgainButton) m_tryAgainButton->OnClick.Add(this, &CoinsVideoPopup::NoAdsStateClickTryAgain);
  if (m_cancelButton) m_cancelButton->OnClick.Add(this, &CoinsVideoPopup::NoAdsStateClickCancel);
}

// A popup that is switched off stops waiting for its video, so the request is broken off with it.
void CoinsVideoPopup::OnDisable() {
  WindowPopup::OnDisable();
  m_isWaiting = false;
  AdsWrapper::Instance().BreakWaitingRewarded();
}

void CoinsVideoPopup::OnDestroy() {
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
    // The subscription holds a callback with a plain this, so it has to end before the popup does.
    internet->UnsubscribeFromInternetStatusChange(Owner(this));
  }
}

void CoinsVideoPopup::FollowInternet() {
  InternetReachabilityController::Instance()->SubscribeToInternetStatusChange(
      Owner(this), [this](NetworkReachability status) { OnInternet(status); });
  // Applies the present status at once, so the first look does not wait for a change.
  OnInternet(Reachability());
}

void CoinsVideoPopup::StartRewarded() {
  if (m_isAnimating) return;
  // The same button starts the request and calls it off: a press during the wait brings the
  // default look back.
  if (m_isWaiting) {
    BreakWaiting();
    return;
  }
  // The answer may come after the popup has been destroyed; the handle is then empty and the
  // answer is dropped.
  const Handle<CoinsVideoPopup> self(this);
  AdsWrapper::Instance().TryStartRewardedVideo(
      _imageInfo,
      [self](RewardedRequestStatus status) {
        if (self) self->OnRequestVideo(status);
      },
      nullptr, kVideoPlace, false);
}

void CoinsVideoPopup::BreakWaiting() {
  AdsWrapper::Instance().BreakWaitingRewarded();
  SetDefaultState();
}

bool CoinsVideoPopup::IsNoAdsShown() const { return IsShown(m_noAdsState); }

void CoinsVideoPopup::SetWaitingState() {
  m_isWaiting = true;
  // The countdown appears where the player pressed: inside the no-ads panel if that is up, else on
  // the popup's own ad button in place of its icon.
  if (IsNoAdsShown()) {
    m_noAdsState->SetWaitingState();
  } else {
    if (m_metaWaiter) m_metaWaiter->Init(kWaitSeconds, m_adsIcon);
    ShowNode(m_adsIcon, false);
  }
}

// Undoes SetWaitingState. With the no-ads panel up, only the panel's countdown is put away unless
// m_hidesOwnCountdownAlways is set; CoinsWinscreenPopup sets it, and then the popup's own
// countdown and icon are reset as well.
void CoinsVideoPopup::SetDefaultState() {
  m_isWaiting = false;
  if (IsNoAdsShown() && !m_hidesOwnCountdownAlways) {
    if (m_noAdsState->Waiter()) m_noAdsState->Waiter()->GetNode()->SetActive(false);
    ShowNode(m_noAdsState->AdsIcon(), true);
    return;
  }
  if (IsNoAdsShown()) {
    if (m_noAdsState->Waiter()) m_noAdsState->Waiter()->GetNode()->SetActive(false);
    ShowNode(m_noAdsState->AdsIcon(), true);
  }
  ShowComponent(m_metaWaiter, false);
  ShowNode(m_adsIcon, true);
}

void CoinsVideoPopup::SetOfflineButton() {
  ShowNode(m_noConnectionIcon, true);
  if (m_adsButton) m_adsButton->SetInteractable(false);
  if (m_adButtonBg) m_adButtonBg->SetColor(UnlockingNoAdsState::kGreyButton);
  if (m_adButtonText) m_adButtonText->SetColor(UnlockingNoAdsState::kGreyText);
  ShowNode(m_adsIcon, false);
}

void CoinsVideoPopup::ShowNoAdsPanel(bool shown) {
  ShowComponent(m_noAdsState, shown);
  ShowNode(m_mainState, !shown);
}

void CoinsVideoPopup::ShowNoVideoPanel() {
  // A panel that is already up means a try from it has failed again: the countdown makes way for
  // the icon and the panel is not set up anew.
  if (IsNoAdsShown()) {
    if (m_noAdsState->Waiter()) m_noAdsState->Waiter()->GetNode()->SetActive(false);
    ShowNode(m_noAdsState->AdsIcon(), true);
    return;
  }
  ShowNoAdsPanel(true);
  m_noAdsState->InitNoRewardeView();
}

void CoinsVideoPopup::NoAdsStateClickCancel() { ShowNoAdsPanel(false); }

void CoinsVideoPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("noAdsState", m_noAdsState)("mainState", m_mainState)("metaWaiter", m_metaWaiter)("adsButton", m_adsButton);
  fields("claimButton", m_claimButton)("noConnectionIcon", m_noConnectionIcon)("adsIcon", m_adsIcon);
  fields("completedIcon", m_completedIcon)("adButtonBg", m_adButtonBg)("adButtonText", m_adButtonText);
  fields("tryAgainButton", m_tryAgainButton)("cancelButton", m_cancelButton);
}

// ---- At the start of a new picture

void CoinsAtStartPopup::Init(std::shared_ptr<ImageInfo> imageInfo, int height, std::function<void()> closeHandler) {
  _imageInfo = std::move(imageInfo);
  m_closeHandler = std::move(closeHandler);
  PlayCoin();
  m_currentReward = CoinsManager::Instance().GetRewardOfCoins(_imageInfo.get(), height);
  const auto doubled = DataManager::Instance().CoinsDoubleReward();
  // Under lockstartx2 a picture that already has its doubled mark starts in the complete state: no
  // second video is offered and no connection is followed.
  if (AbCoins2::Instance().Type() == AbCoins2::Coins2Type::lockstartx2 && doubled &&
      doubled->contains(_imageInfo->Id)) {
    SetCompleteState();
  } else {
    // Remembered so that SetCompleteState unsubscribes only a popup that has subscribed. It is set
    // first, as FollowInternet applies the current status at once.
    m_followsInternet = true;
    FollowInternet();
  }
  WriteRewardLine();
}

void CoinsAtStartPopup::WriteRewardLine() {
  if (m_rewardPriceText) m_rewardPriceText->SetText(RewardLine(m_currentReward));
}

void CoinsAtStartPopup::SetConnectionState(NetworkReachability status) {
  SetAdButtonState(status == NetworkReachability::NotReachable ? AdButtonState::NoConnection : AdButtonState::Default);
}

// Sets all parts of the button from the one state: only Default can be pressed, and of the three
// icons just the one for the state shows.
void CoinsAtStartPopup::SetAdButtonState(AdButtonState state) {
  m_buttonState = state;
  const bool ready = state == AdButtonState::Default;
  if (m_adButtonBg) m_adButtonBg->SetColor(ready ? kDefaultButton : kGreyButton);
  if (m_adButtonText) m_adButtonText->SetColor(ready ? Color{1, 1, 1, 1} : kGreyLabel);
  if (m_adsButton) m_adsButton->SetInteractable(ready);
  ShowNode(m_adsIcon, ready);
  ShowNode(m_noConnectionIcon, state == AdButtonState::NoConnection);
  ShowNode(m_completedIcon, state == AdButtonState::Completed);
}

void CoinsAtStartPopup::SetCompleteState() {
  ShowNoAdsPanel(false);
  // Has to end before the button turns to Completed: a later change of connection could otherwise
  // bring back the default look and offer the video again.
  if (m_followsInternet) InternetReachabilityController::Instance()->UnsubscribeFromInternetStatusChange(Owner(this));
  m_followsInternet = false;
  SetAdButtonState(AdButtonState::Completed);
  WriteRewardLine();
}

void CoinsAtStartPopup::OnRequestVideo(RewardedRequestStatus status) {
  if (status == RewardedRequestStatus::waiting) {
    SetWaitingState();
    return;
  }
  SetDefaultState();
  switch (status) {
    case RewardedRequestStatus::success:
      SetAdButtonState(AdButtonState::Completed);
      // ExtraReward doubles the figure before SetCompleteState writes it: a reward of 100 becomes
      // 200 and the line then says 200.
      ExtraReward();
      SetCompleteState();
      StartRoutine(LockAfterVideo());
      break;
    case RewardedRequestStatus::rewardedNotLoaded: ShowNoVideoPanel(); break;
    case RewardedRequestStatus::failedNoConnection: SetOfflineButton(); break;
    default: SetAdButtonState(AdButtonState::Default); break;
  }
}

// Only the shown figure and, under lockstartx2, the stored mark change; no coins are added to the
// balance here. CoinsWinscreenAutoPopup takes the mark away again once the finished picture's
// coins fly.
void CoinsAtStartPopup::ExtraReward() {
  ShowComponent(m_noAdsState, false);
  if (AbCoins2::Instance().Type() == AbCoins2::Coins2Type::lockstartx2) {
    DataManager::Instance().AddIdToImagesWithDoubleCoinsReward(_imageInfo->Id);
  }
  m_currentReward *= 2;
  AdsWrapper::Instance().BreakWaitingRewarded();
}

// For kLockSeconds after the video both StartRewarded and Claim return at once, so a stray tap
// cannot close the popup before the doubled reward is seen.
Task<> CoinsAtStartPopup::LockAfterVideo() {
  m_isAnimating = true;
  co_await WaitRealSeconds(kLockSeconds);
  m_isAnimating = false;
}

void CoinsAtStartPopup::Claim() {
  if (m_isAnimating) return;
  AdsWrapper::Instance().BreakWaitingRewarded();
  CloseWindow(this);
}

bool CoinsAtStartPopup::Close() {
  if (m_closeHandler) m_closeHandler();
  return CoinsVideoPopup::Close();
}

// Previews a state without a picture or a request: 0 is the ready button, 1 no connection, 2 the
// complete state with 250 doubled to 500, 3 the no-video panel.
void CoinsAtStartPopup::DebugInit(int param) {
  m_currentReward = 250;
  ShowComponent(m_noAdsState, false);
  WriteRewardLine();
  if (param == 0) SetAdButtonState(AdButtonState::Default);
  if (param == 1) SetAdButtonState(AdButtonState::NoConnection);
  if (param == 2) {
    m_currentReward *= 2;
    SetCompleteState();
  }
  if (param == 3) ShowNoVideoPanel();
}

void CoinsAtStartPopup::Describe(Fields& fields) {
  CoinsVideoPopup::Describe(fields);
  fields("rewardPriceText", m_rewardPriceText);
}

// ---- The tip

void CoinsTipAtStartPopup::OnCreate() {
  WindowPopup::OnCreate();
  RouteCloseButtonToCloseButtonClick();
  // The fades need a canvas group, so one is added where the node has none. It starts at 0 and
  // stays unseen until one of the opening methods raises it.
  if (!m_alphaGroup) m_alphaGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  m_alphaGroup->SetAlpha(0);
}

void CoinsTipAtStartPopup::DebugInit(int param) {
  if (m_rewardPriceText) m_rewardPriceText->SetText(RewardLine(param));
}

void CoinsTipAtStartPopup::Init(int reward) {
  if (m_rewardPriceText) m_rewardPriceText->SetText(RewardLine(reward));
  // Runs on unscaled time, so slowing or pausing the game does not keep the tip open. The callback
  // uses this, which is why Close, CloseButtonClick and OnDestroy kill the timer.
  _timerTween = Tweens::Call(Owner(this), kShownSeconds, [this] { CloseWindow(this); }).UseUnscaledTime();
}

Task<> CoinsTipAtStartPopup::OpenFadeRoutine() {
  // Brings an earlier fade to its end first, so that two tweens do not drive the same alpha.
  _animTween.Complete();
  const Handle<Node> content = ContentContainer();
  m_alphaGroup->SetAlpha(0);
  const Vec3 at = content->LocalPosition();
  // The content slides along y up to 0: with an offset of 300 it starts at -300. Its x and z are
  // kept.
  content->SetLocalPosition({at.x, -m_offset, at.z});
  _animTween = Tweens::Fade(m_alphaGroup, 1, AnimationDuration);
  Tweens::MoveLocalAlong(content, 1, 0, AnimationDuration);
  co_await WaitSeconds(AnimationDuration);
  m_alphaGroup->SetAlpha(1);
  OnOpen.Raise();
}

void CoinsTipAtStartPopup::FastOpen(bool sendAnalytics) {
  // OnCreate left the alpha at 0 and no fade runs here, so it has to be set by hand or the popup
  // would open invisible.
  m_alphaGroup->SetAlpha(1);
  WindowPopup::FastOpen(sendAnalytics);
}

bool CoinsTipAtStartPopup::Close(WindowOpenStyle style) {
  _timerTween.Kill();
  return WindowPopup::Close(style);
}

Task<> CoinsTipAtStartPopup::CloseFadeRoutine() {
  _animTween.Complete();
  const Handle<Node> content = ContentContainer();
  const Vec3 at = content->LocalPosition();
  content->SetLocalPosition({at.x, 0, at.z});
  _animTween = Tweens::Fade(m_alphaGroup, 0, AnimationDuration);
  Tweens::MoveLocalAlong(content, 1, -m_offset, AnimationDuration);
  co_await WaitSeconds(AnimationDuration);
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->OnChangePopupState(false);
  FinishClose();
  UIManager::Instance().RemoveElement(Handle<UiContainerElement>(this));
}

void CoinsTipAtStartPopup::CloseButtonClick() {
  // The close button takes the fast way out with no fade. The timer goes first, or it would ask to
  // close the tip a second time.
  _timerTween.Kill();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMeFast(Handle<BaseWindow>(this));
  } else {
    FastClose();
  }
}

void CoinsTipAtStartPopup::OnDestroy() {
  _animTween.Kill();
  _timerTween.Kill();
}

void CoinsTipAtStartPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("rewardPriceText", m_rewardPriceText)("windowName", m_windowName);
}

// ---- The automatic popup after a finished picture

void CoinsWinscreenAutoPopup::OnCreate() {
  WindowPopup::OnCreate();
  if (!m_alphaGroup) m_alphaGroup = GetNode()->GetOrAddComponent<CanvasGroup>();
  m_alphaGroup->SetAlpha(0);
}

void CoinsWinscreenAutoPopup::Init(std::shared_ptr<ImageInfo> imageInfo, int height, Vec3 centerWorld,
                                   std::function<void()> closeHandler) {
  m_imageInfo = std::move(imageInfo);
  _closeHandler = std::move(closeHandler);
  if (m_container) m_container->SetPosition({centerWorld.x, centerWorld.y, 0});
  m_reward = CoinsManager::Instance().GetRewardOfCoins(m_imageInfo.get(), height);
  // OpenFadeRoutine raises OnOpen once its fades are over, so the coins fly from a popup that is
  // fully visible. FastOpen calls StartFlying itself.
  OnOpen.Add(this, &CoinsWinscreenAutoPopup::StartFlying);
  if (m_rewardText) m_rewardText->SetText("+" + Number(m_reward));
  if (m_rays) {
    m_rays->SetLocalEulerAngles({0, 0, 0});
    // An hour of turning is a whole number of turns, so each restart continues where the last pass ended.
    _raysTween = Tweens::RotateBy(m_rays, {0, 0, kRaysDegreesPerSecond * kRaysPassSeconds}, kRaysPassSeconds)
                     .SetEase(Ease::Linear)
                     .SetLoops(kLoopForever);
  }
}

Task<> CoinsWinscreenAutoPopup::OpenFadeRoutine() {
  _tween.Complete();
  m_alphaGroup->SetAlpha(0);
  if (m_rewardText) m_rewardText->SetAlpha(0);
  // CloseFadeRoutine shrinks these two to 0.75, so an opening puts them back to full size.
  for (const Handle<Node>& node : {m_coinsStack, m_rewardText ? m_rewardText->GetNode() : Handle<Node>()}) {
    if (node) node->SetLocalScale(Vec3(1));
  }
  _tween = Tweens::Fade(m_alphaGroup, 1, kFadeSeconds);
  if (m_coinsStack) Tweens::PunchScale(m_coinsStack, 0.1f, kPunchSeconds);
  if (m_rewardText) Tweens::Fade(m_rewardText, 1, kFadeSeconds).SetDelay(kFadeSeconds);
  // Two fades in a row: the popup takes the first kFadeSeconds, the text waits that long and takes
  // the second. The wait covers both.
  co_await WaitSeconds(2 * kFadeSeconds);
  OnOpen.Raise();
}

Task<> CoinsWinscreenAutoPopup::CloseFadeRoutine() {
  _tween.Complete();
  _tween = Tweens::Fade(m_alphaGroup, 0, kFadeSeconds);
  for (const Handle<Node>& node : {m_coinsStack, m_rewardText ? m_rewardText->GetNode() : Handle<Node>()}) {
    if (node) Tweens::Scale(node, 0.75f, kFadeSeconds);
  }
  co_await WaitSeconds(kFadeSeconds);
  // Done before the close handler runs, so whoever goes on from there finds no reward left in
  // flight.
  LandWhatIsLeft();
  _raysTween.Kill();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->OnChangePopupState(false);
  FinishClose();
  if (_closeHandler) _closeHandler();
}

void CoinsWinscreenAutoPopup::FastOpen(bool sendAnalytics) {
  m_alphaGroup->SetAlpha(1);
  WindowPopup::FastOpen(sendAnalytics);
  StartFlying();
}

void CoinsWinscreenAutoPopup::StartFlying() {
  if (m_coinsRewardAnimator && m_container && m_coinsRewardAnimator->Place()) {
    const Handle<Node> place = m_coinsRewardAnimator->Place();
    const float y = m_container->LocalPosition().y;
    place->SetOffsets({place->OffsetMin().x, y}, {place->OffsetMax().x, -y});
  }
  if (!m_imageInfo) return;
  if (m_coinsRewardAnimator) {
    m_coinsRewardAnimator->Animate(Balance().Value(), m_reward, [this] { OnAnimationComplete(); });
  }
  const auto doubled = DataManager::Instance().CoinsDoubleReward();
  // The mark is spent with this reward; m_reward was read in Init, so taking the mark away now
  // does not change the amount.
  if (doubled && doubled->contains(m_imageInfo->Id)) {
    DataManager::Instance().RemoveIdFromImagesWithDoubleCoinsReward(m_imageInfo->Id);
  }
}

void CoinsWinscreenAutoPopup::OnAnimationComplete() { CloseWindow(this); }

void CoinsWinscreenAutoPopup::OnDestroy() {
  // Catches a popup that is destroyed before its closing routine ran, with coins still in flight.
  // When Reward is 0 already, this does nothing.
  LandWhatIsLeft();
  _tween.Kill();
  _raysTween.Kill();
}

void CoinsWinscreenAutoPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("coinsRewardAnimator", m_coinsRewardAnimator)("coinsStack", m_coinsStack)("rewardText", m_rewardText);
  fields("container", m_container)("rays", m_rays)("windowName", m_windowName);
}

// ---- The popup after a finished picture, with its video

void CoinsWinscreenPopup::OnCreate() {
  m_hidesOwnCountdownAlways = true;
  CoinsVideoPopup::OnCreate();
  if (m_completeClaimButton) m_completeClaimButton->OnClick.Add(this, [this] { Claim(); });
  // The other three buttons here claim and let the coins fly; this one closes at once, and Close
  // then lands the reward without a flight.
  if (m_NoWiFiButton) m_NoWiFiButton->OnClick.Add(this, [this] { CloseWindow(this); });
  if (m_noWifiButtonCoins2) m_noWifiButtonCoins2->OnClick.Add(this, [this] { Claim(); });
  if (m_NoThanksButton) m_NoThanksButton->OnClick.Add(this, [this] { Claim(); });
}

// The complete panel congratulates in the words that the completion sequence chose; a random line only without one.
std::string CoinsWinscreenPopup::CongratulationLine() const {
  if (const Handle<WinScreen> sequence = WinScreen::Instance(); sequence && !sequence->TitleMessage().empty())
    return sequence->TitleMessage();
  return WinScreen::GetRandomMessage();
}

// The title is a word of the list drawn at random, never the complete panel's line, so that the popup after a doubled
// reward does not say the same word twice. It draws from a stream of its own: a draw from the shared sequence would
// shift what the rest of the game, the garden among it, draws after it.
std::string CoinsWinscreenPopup::TitleLine() {
  const std::string line = CongratulationLine();
  std::vector<std::string> words;
  for (const std::string& piece : Split(LocalizationManager::Instance().GetString("congratz_words", true), ',')) {
    // From "Great, Super,,Wow" with the line Super, the words left are Great and Wow: blanks are
    // trimmed, empty pieces and the line itself dropped.
    if (std::string word(Trim(piece)); !word.empty() && word != line) words.push_back(std::move(word));
  }
  if (words.empty()) return line;
  return words[m_titleDraws.Range(0, static_cast<int>(words.size()))];
}

// The complete panel shows the reward and the win screen's title; with no title to take, a line of its own.
void CoinsWinscreenPopup::FillCompletePanel(int reward) {
  m_completeState->InitState(reward);
  if (const Handle<Text> line = m_completeState->CongratilationText(); line && m_completeState->GetText().empty()) {
    line->SetText(CongratulationLine());
  }
}

void CoinsWinscreenPopup::Init(std::shared_ptr<ImageInfo> imageInfo, int height, std::function<void()> closeHandler) {
  _imageInfo = std::move(imageInfo);
  m_closeHandler = std::move(closeHandler);
  PlayCoin();
  m_currentReward = CoinsManager::Instance().GetRewardOfCoins(_imageInfo.get(), height);
  if (m_coinsReward) m_coinsReward->SetText("+" + Number(m_currentReward));
  if (m_congratulationText) m_congratulationText->SetText(TitleLine());
  FollowInternet();
}

void CoinsWinscreenPopup::NoWiFiState(NetworkReachability status) {
  const bool reachable = status != NetworkReachability::NotReachable;
  // Each block below checks all its buttons before it switches the first, so a missing one throws
  // without leaving that block half switched.
  const auto require = [](const auto& handle, const char* message) {
    if (!handle) throw std::runtime_error(message);
  };
  if (AbCoins::IsOnline()) {
    require(m_adsButton, "CoinsWindscreenPopup - m_adsButton = null");
    require(m_claimButton, "CoinsWindscreenPopup - m_claimButton = null");
    require(m_NoWiFiButton, "CoinsWindscreenPopup - m_NoWiFiButton = null");
    require(m_NoThanksButton, "CoinsWindscreenPopup - m_NoThanksButton = null");
    m_adsButton->GetNode()->SetActive(reachable);
    m_claimButton->GetNode()->SetActive(reachable);
    m_NoWiFiButton->GetNode()->SetActive(!reachable);
    m_NoThanksButton->GetNode()->SetActive(!reachable);
  }
  // Can run after the block above, as the two tests are separate. Here only the ad button gives
  // way, to m_noWifiButtonCoins2; the claim button is left as it was.
  if (AbCoins2::Instance().IsOn()) {
    require(m_adsButton, "CoinsWindscreenPopup - m_adsButton = null");
    require(m_noWifiButtonCoins2, "CoinsWindscreenPopup - m_NoWiFiButtonCoins2 = null");
    m_adsButton->GetNode()->SetActive(reachable);
    m_noWifiButtonCoins2->GetNode()->SetActive(!reachable);
  }
}

// Back follows what is on screen: offline it closes, on the no-ads panel it only returns to the
// popup, and otherwise it claims, so leaving this way does not skip the coins' flight.
void CoinsWinscreenPopup::BackButtonClick() {
  if (IsShown(m_NoWiFiButton)) {
    CloseWindow(this);
  } else if (IsNoAdsShown()) {
    NoAdsStateClickCancel();
  } else {
    Claim();
  }
}

void CoinsWinscreenPopup::ShowNoAdsPanel(bool shown) {
  CoinsVideoPopup::ShowNoAdsPanel(shown);
  ShowNode(coinsPanel, !shown);
}

void CoinsWinscreenPopup::OnRequestVideo(RewardedRequestStatus status) {
  if (status == RewardedRequestStatus::waiting) {
    SetWaitingState();
    return;
  }
  // A final answer clears the countdown first; statuses not named below end with this default
  // look.
  SetDefaultState();
  if (status == RewardedRequestStatus::success) ExtraReward();
  if (status == RewardedRequestStatus::rewardedNotLoaded) ShowNoVideoPanel();
  if (status == RewardedRequestStatus::failedNoConnection) SetOfflineButton();
}

void CoinsWinscreenPopup::ExtraReward() {
  ShowComponent(m_noAdsState, false);
  ShowNode(m_mainState, false);
  ShowComponent(m_completeState, true);
  Coins& coins = Balance();
  // Here the doubling reaches the balance, unlike at the start: a Reward of 200 in flight becomes
  // 400, and Claim later reads Reward for the animator. m_currentReward keeps the single amount.
  coins.SetReward(coins.Reward() * 2);
  CoinsManager::Instance().SetRewardOfCoins(m_currentReward);
  if (m_completeState) {
    FillCompletePanel(m_currentReward);
    // From here on the figure goes to the complete panel's label, since the main state has just
    // been hidden. The write below then replaces the single amount that InitState was given.
    if (m_completeState->RewardText()) m_coinsReward = m_completeState->RewardText();
  }
  if (m_coinsReward) m_coinsReward->SetText("+" + Number(coins.Reward()));
  _usedRewardedBooster = true;
  AnalyticsManager::Instance().CoinsGet(m_currentReward, coins.Value(), true, _imageInfo->Id,
                                        EnumName(_imageInfo->GetOwnAccessStatus()));
  // Claims only after the panel switch above, because SetAnimatingLook greys the complete panel
  // only if it is shown.
  Claim();
}

void CoinsWinscreenPopup::SetAnimatingLook() {
  if (IsShown(m_completeState)) m_completeState->SetAnimatingState(kAnimatingColor);
  if (m_adButtonBg) m_adButtonBg->SetColor(kAnimatingColor);
  if (m_claimButton) {
    if (const Handle<Text> label = m_claimButton->GetNode()->GetComponentInChildren<Text>()) {
      label->SetColor(kAnimatingColor);
    }
  }
  if (m_adsButton) m_adsButton->SetInteractable(false);
  if (m_claimButton) m_claimButton->SetInteractable(false);
}

void CoinsWinscreenPopup::Claim() {
  // m_isAnimating stays set after the first claim, so a second press, or Back during the flight,
  // does not claim again.
  if (m_isAnimating) return;
  SetAnimatingLook();
  m_isAnimating = true;
  if (m_coinsRewardAnimator) {
    m_coinsRewardAnimator->Animate(Balance().Value(), Balance().Reward(), [this] { CloseWindow(this); });
  } else {
    CloseWindow(this);
  }
  AdsWrapper::Instance().BreakWaitingRewarded();
}

bool CoinsWinscreenPopup::Close() {
  LandWhatIsLeft();
  // Taken out of the member before the call, so a second Close, even one made from inside the
  // handler, does not run it again.
  if (m_closeHandler) std::exchange(m_closeHandler, nullptr)();
  const bool closed = CoinsVideoPopup::Close();
  UIManager::Instance().RemoveElement(Handle<UiContainerElement>(this));
  return closed;
}

void CoinsWinscreenPopup::DebugInit(int param) {
  // Starts from all three panels hidden, so that repeated previews do not add up; 0 shows the main
  // state, 1 the complete panel, 2 the offline button, 3 the no-video panel. No coins are touched.
  ShowComponent(m_noAdsState, false);
  ShowNode(m_mainState, false);
  ShowComponent(m_completeState, false);
  SetDefaultState();
  if (m_congratulationText) m_congratulationText->SetText(TitleLine());
  if (m_coinsReward) m_coinsReward->SetText("+" + std::to_string(kDebugReward));
  if (param == 0) ShowNode(m_mainState, true);
  if (param == 1) {
    ShowComponent(m_completeState, true);
    if (m_completeState) FillCompletePanel(kDebugReward);
  }
  if (param == 2) {
    ShowNode(m_mainState, true);
    SetOfflineButton();
  }
  if (param == 3) ShowNoVideoPanel();
}

void CoinsWinscreenPopup::DebugNoAds() {
  SetDefaultState();
  ShowNoVideoPanel();
}

void CoinsWinscreenPopup::Describe(Fields& fields) {
  CoinsVideoPopup::Describe(fields);
  fields("congratulationText", m_congratulationText)("coinsReward", m_coinsReward);
  fields("coinsRewardAnimator", m_coinsRewardAnimator)("completeState", m_completeState);
  fields("completeClaimButton", m_completeClaimButton)("noWiFiButton", m_NoWiFiButton);
  fields("noWifiButtonCoins2", m_noWifiButtonCoins2)("noThanksButton", m_NoThanksButton)("coinsPanel", coinsPanel);
}

DOTLOOM_COMPONENT(CoinsAtStartPopup)
DOTLOOM_COMPONENT(CoinsTipAtStartPopup)
DOTLOOM_COMPONENT(CoinsWinscreenAutoPopup)
DOTLOOM_COMPONENT(CoinsWinscreenPopup)

}  // namespace dotloom
