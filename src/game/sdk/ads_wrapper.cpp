/*
 * Decides when banners, interstitials and rewarded videos may appear and hands the allowed ones to
 * the plug-in facade. The banner follows state: scene, window, pause and delayed triggers lead to
 * UpdateBannerState, which works out afresh whether it belongs on screen. Interstitials obey two
 * clocks, m_lastRewardedTime for the pause after certain videos and m_lastinterTime for the
 * spacing per picture group. Rewarded requests play at once or poll for a video first, and answer
 * through the requester's action. Init has to run once before closed interstitials restart the
 * spacing clock.
 */
#include "game/sdk/ads_wrapper.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/economy/meta_game_service.h"
#include "game/economy/unlock_bonus_window.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/rate_us/rate_us_wrapper.h"
#include "game/sdk/safe_area_gp.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/win_window.h"

namespace dotloom {

namespace {

constexpr char kRewardedError[] = "rewarded_error";
constexpr char kMinSolvedKey[] = "gsinter_min_solved";
constexpr char kZoomAnimationKey[] = "gsinter_animation_zoom_enable";
constexpr float kBannerDelay = 0.15f;
// Ten checks 0.7 seconds apart give a rewarded video about 7 seconds to load.
constexpr float kVideoPollSeconds = 0.7f;
constexpr int kVideoPolls = 10;
// Fifty checks 0.2 seconds apart bound the wait for a quiet screen to about 10 seconds.
constexpr float kRateUsPollSeconds = 0.2f;
constexpr int kRateUsPolls = 50;
constexpr float kBannerOffsetDp = 16;
// Rewarded videos for these places hold interstitials back for a while.
constexpr std::string_view kPausingPlaces[] = {"image", "photo"};

// Indexed by the numeric value of InterstitialPlacementType, so the order here must match the
// enum; a name inserted in one place only shifts the placements after it.
constexpr std::string_view kPlacementNames[] = {"gamescreen_progress",
                                                "gamescreen_progress_is_ready_false",
                                                "gamescreen_cell",
                                                "gamescreen_cell_is_ready_false",
                                                "gamescreen_color",
                                                "gamescreen_exit",
                                                "preview",
                                                "tab_change",
                                                "end_level"};

CorvaLunePluginWrapper& Facade() { return CorvaLunePluginWrapper::Instance(); }

double SecondsSince(DateTime moment) { return (Clock::Now() - moment).TotalSeconds(); }

}  // namespace

std::string InterstitialPlacementData::GetPlacementNameByType(InterstitialPlacementType type) {
  const auto index = static_cast<size_t>(type);
  // The cast to an unsigned type turns a negative value into a huge one, so this one comparison
  // rejects both ends of the range.
  if (index >= std::size(kPlacementNames)) throw std::out_of_range("type");
  return std::string(kPlacementNames[index]);
}

// ---- Spacing table

InterConfig InterConfig::Default() {
  // Values are seconds between interstitials. 72000 is 20 hours, which all but switches them off
  // for super-easy and 3D pictures, while easy ones wait 171 seconds.
  return {.SuperEasy = 72000, .Easy = 171, .Image3D = 72000, .Medium = 200, .Hard = 240, .FullScreen = 240};
}

std::optional<InterConfig> InterConfig::FromJsonText(std::string_view text) {
  const Json json = ParseJson(text);  // Throws on text that is not JSON.
  // Valid JSON that is not an object, such as a list or a number, gives no table, and LoadDelays
  // then falls back to Default().
  if (!json.is_object()) return std::nullopt;
  InterConfig config;
  const auto read = [&json](const char* name, int32_t& field) {
    // An absent member leaves the field as a fresh InterConfig has it; the numbers of Default()
    // are not merged into a partial table.
    if (const std::optional<int32_t> value = GetMember<int32_t>(json, name)) field = *value;
  };
  read("super-easy", config.SuperEasy);
  read("easy", config.Easy);
  read("3D", config.Image3D);
  read("medium", config.Medium);
  read("hard", config.Hard);
  read("fullscreen", config.FullScreen);
  return config;
}

int32_t InterConfig::GetDelay(std::string_view group) const {
  if (group == "super-easy") return SuperEasy;
  if (group == "easy") return Easy;
  if (group == "medium") return Medium;
  if (group == "hard") return Hard;
  if (group == "fullscreen") return FullScreen;
  if (group == "3D") return Image3D;
  // An unknown group throws rather than getting a default spacing, and IsInterCorrectTiming does
  // not catch it, so a new group name needs a branch here and a read in FromJsonText.
  throw std::out_of_range("group");
}

// ---- Life

AdsWrapper& AdsWrapper::Instance() { return *Sole<AdsWrapper>::GetOrMake({.nodeName = "AdsWrapper"}); }

// Unlike Instance(), this only looks and does not make the object.
bool AdsWrapper::Exists() { return static_cast<bool>(Sole<AdsWrapper>::Get()); }

void AdsWrapper::OnCreate() {
  Sole<AdsWrapper>::Register(this, IfOneLives::Replace);
  // The spacing counts from creation, so the first interstitial on progress also has to wait out
  // its group's delay.
  m_lastinterTime = Clock::Now();
}

void AdsWrapper::OnDestroy() { Sole<AdsWrapper>::Forget(this); }

void AdsWrapper::Init() {
  // The exchange sets the flag and returns its old value, so a repeated call leaves before it can
  // subscribe or start the window routine a second time.
  if (std::exchange(m_initialized, true)) return;
  Facade().Init();
  StartRoutine(WaitWindowManager());
  UpdateBannerState();
  // The earliest possible date makes the elapsed time enormous, so interstitials are not held back
  // until a video for a pausing place has been requested.
  m_lastRewardedTime = DateTime::Min();
  Facade().OnInterStateChange.Add(this, &AdsWrapper::OnInterStateChange);
}

Task<> AdsWrapper::WaitWindowManager() {
  // The window manager belongs to the scene, so it is looked for again whenever the scene has changed.
  while (true) {
    co_await WaitUntil([] { return static_cast<bool>(WindowManager::Instance()); });
    const Handle<WindowManager> manager = WindowManager::Instance();
    manager->ChangePopupState.Add(this, [this](bool) { UpdateBannerState(); });
    // The handle turns false once its manager is destroyed. Waiting for that keeps the loop to one
    // subscription per manager.
    co_await WaitUntil([manager] { return !manager; });
  }
}

void AdsWrapper::OnPause(bool paused) {
  if (!paused) UpdateBannerState();
}

bool AdsWrapper::IsAdsModuleReady() const {
  const AdsManager* module = Facade().GetAdsManager();
  return module && module->IsInitialized();
}

// ---- Banner

std::string AdsWrapper::PlaceOfScene(const std::string& sceneName) {
  return scenes::IsColoring(sceneName) ? kGameScreenPlace : kMenuScreenPlace;
}

void AdsWrapper::UpdateBannerState() {
  const std::string scene = World::ActiveSceneName();
  // The start scene is left alone entirely: nothing is shown, hidden or raised.
  if (scene == scenes::kStart) return;
  const std::string place = PlaceOfScene(scene);
  const CorvaLunePluginWrapper& facade = Facade();
  const Handle<WindowManager> windows = WindowManager::Instance();
  // Each tutorial flag matters only in its own scene: an unfinished 3D tutorial blocks the banner
  // in kGame but not in kWorkbook. With no window manager the result is false, so a banner already
  // visible is taken down.
  const bool wanted = !(scene == scenes::kWorkbook && !AppData::TutorialCompleted.Get()) &&
                      !(scene == scenes::kGame && !AppData::TutorialCompleted3D.Get()) && scene != scenes::kMetaGame &&
                      !facade.InterVisible() && !facade.IsRewardedVisible() && windows && windows->BannerEnabled() &&
                      !windows->IsUnlockBonusWindow();
  // Comparing with the facade's real state, not a remembered wish, means a show that had no effect
  // is tried again at the next trigger.
  if (wanted == facade.IsBannerVisible()) return;
  if (wanted) {
    ShowBanner(place);
  } else {
    HideBanner(place);
  }
  OnBannerEnableChanged.Raise();
}

void AdsWrapper::ShowBanner(std::string_view place) {
  CorvaLunePluginWrapper& facade = Facade();
  if (facade.IsBannerVisible()) return;
  const SafeAreaGP* safeArea = SafeAreaGP::Instance();
  const float offsetDp = safeArea && safeArea->SafeAreaBottomDP() > 0 ? kBannerOffsetDp : 0;
  // The offset is scaled by the density and cut to a whole number: at a density of 2.5, 16 becomes
  // 40. Without a bottom safe area it is 0.
  const int offset = static_cast<int>(offsetDp * ScreenToolWrapper::Density());
  facade.ShowBanner(std::string(place), offset);  // Changes nothing until the ads module is ready.
}

void AdsWrapper::HideBanner(std::string_view place) {
  // Stopped before the visibility test, so a pending delayed check cannot bring the banner back
  // even when none is showing now.
  m_bannerRoutine.Stop();
  CorvaLunePluginWrapper& facade = Facade();
  if (facade.IsBannerVisible()) facade.HideBanner(std::string(place));
}

void AdsWrapper::UpdateBannerStateDelay() {
  // Each call restarts the 0.15 second wait, so a burst of calls ends in a single update after the
  // last one.
  m_bannerRoutine.Stop();
  m_bannerRoutine = StartRoutine(DelayedBannerState());
}

Task<> AdsWrapper::DelayedBannerState() {
  co_await WaitSeconds(kBannerDelay);
  UpdateBannerState();
}

void AdsWrapper::OnWorkbookUnload() { HideBanner(PlaceOfScene(World::ActiveSceneName())); }

void AdsWrapper::OpenedWindowsCountChangedHandler() {
  // Uses Get() and not Instance(), so a window change does not create the wrapper when none lives.
  if (const Handle<AdsWrapper> ads = Sole<AdsWrapper>::Get()) ads->UpdateBannerState();
}

bool AdsWrapper::InterVisible() const { return Facade().InterVisible(); }

bool AdsWrapper::FullScreenAdVisible() const { return InterVisible() || Facade().IsRewardedVisible(); }

// ---- Interstitials

bool AdsWrapper::GamescreenInterEnable() const { return Facade().IsGamescreenInterEnable(); }

bool AdsWrapper::IsGameProgressInterZoomAnimationEnable() const {
  return Facade().GetConfigParamInt(kZoomAnimationKey, 0) == 1;
}

bool AdsWrapper::IsInterCanShow() {
  // The timeout is read again on each call, so a changed setting takes effect at once. Only
  // m_lastRewardedTime is tested; the spacing between interstitials is IsInterCorrectTiming's
  // part. With a timeout of 30, a video requested 20 seconds ago still blocks and one from 31
  // seconds ago does not.
  m_interstitialDelay = static_cast<float>(Facade().GetInterTimeout());
  return SecondsSince(m_lastRewardedTime) > m_interstitialDelay;
}

void AdsWrapper::LoadDelays() {
  // The table is settled on first use and kept, including when that is the default one; settings
  // text arriving later is not read by this object.
  if (jsonObject) return;
  const std::optional<std::string> text = Facade().GetGamescreenInterDelay();
  if (text && !text->empty()) {
    try {
      jsonObject = InterConfig::FromJsonText(*text);
    } catch (const std::exception& error) {
      Log::Warning(std::string("The interstitial spacing does not read: ") + error.what());
    }
  }
  if (!jsonObject) jsonObject = InterConfig::Default();
}

bool AdsWrapper::IsInterCorrectTiming(std::string_view group) {
  LoadDelays();
  // Strictly more than the delay must have passed: with the default table a medium picture is
  // refused at 200 seconds exactly and allowed just after.
  return SecondsSince(m_lastinterTime) > jsonObject->GetDelay(group);
}

void AdsWrapper::SetLastInterDelay() { m_lastinterTime = Clock::Now(); }

void AdsWrapper::OnInterStateChange(AdState state) {
  // Restarting the clock at closing keeps the advert's own running time out of the spacing.
  if (state == AdState::closed) SetLastInterDelay();
}

bool AdsWrapper::IsInterstitialReady(InterstitialPlacementType placementType) const {
  return IsAdsModuleReady() &&
         Facade().IsInterstitialReady(InterstitialPlacementData::GetPlacementNameByType(placementType));
}

bool AdsWrapper::ShowInter(InterstitialPlacementType placementType, bool isNeedResetDelays) {
  const bool allowed = IsInterCanShow();
  // Moves only m_lastinterTime, which IsInterCanShow does not read, so the reset cannot block this
  // showing. It happens even when nothing is shown, and the group spacing is not consulted here.
  if (isNeedResetDelays) SetLastInterDelay();
  return allowed && IsAdsModuleReady() &&
         Facade().ShowInter(InterstitialPlacementData::GetPlacementNameByType(placementType));
}

bool AdsWrapper::ShowInterOnProgress(std::string_view group, InterstitialPlacementType placementType) {
  if (!GamescreenInterEnable() || !IsInterCanShow() || !IsInterCorrectTiming(group)) return false;
  using enum InterstitialPlacementType;
  // When nothing is loaded the show is still requested, but under the matching "is_ready_false"
  // name, so the two cases stay apart by placement.
  if (placementType == GameScreenCell && !IsInterstitialReady(GameScreenCell)) placementType = GameScreenCellNotReady;
  if (placementType == GameScreenProgress && !IsInterstitialReady(GameScreenProgress)) {
    placementType = GameScreenProgressNotReady;
  }
  const std::string placement = InterstitialPlacementData::GetPlacementNameByType(placementType);
  bool shown = false;
  if (IsAdsModuleReady() && Facade().ShowInter(placement)) {
    HideBanner(placement);
    shown = true;
  }
  // Runs whether or not an advert appeared, so a failed attempt also costs the full group delay,
  // 240 seconds for hard by default, instead of being repeated at the next progress step.
  SetLastInterDelay();
  return shown;
}

bool AdsWrapper::IsReadyToShowInterOnProgress(std::string_view group) {
  const Handle<MainManager> main = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = main ? main->GetSavedWorksList() : nullptr;
  // Without a main manager or saved works the count is 0, which still passes while the required
  // minimum is 0, the fallback used here.
  const int completed = works ? works->GetSavedImagesCountComplete() : 0;
  // Checks the rules and the connection only. Whether an interstitial is loaded is left to
  // ShowInterOnProgress, which picks its placement by that.
  return completed >= Facade().GetConfigParamInt(kMinSolvedKey, 0) && GamescreenInterEnable() && IsInterCanShow() &&
         IsInterCorrectTiming(group) && InternetReachabilityController::IsAvailable();
}

void AdsWrapper::ShowInterOrRate(InterstitialPlacementType placementType, RateUsAnalytics::Placement placement_rate,
                                 bool checkSurvey, Action<ResponseResult> showResult) {
  const Handle<RateUsWrapper> rateUs = RateUsWrapper::Instance();
  // The question counts as a showing of the prompt: a caller that takes no answer, such as a finished picture
  // reopened on its win window, cannot show it and must not spend it.
  if (showResult && rateUs->NeedShowRateUs(placement_rate)) {
    if (showResult) showResult(rateUs->IsCustomRate() ? ResponseResult::CustomRate : ResponseResult::NativeRate);
    return;
  }
  // Tells which branch was taken, not that an advert appeared: it is called before the request,
  // and also when the ads module is not ready.
  if (showResult) showResult(ResponseResult::Inter);
  if (IsAdsModuleReady()) Facade().ShowInter(InterstitialPlacementData::GetPlacementNameByType(placementType));
}

// ---- Rewarded videos

// Asked of the ads module as soon as it exists, before it has reported ready.
bool AdsWrapper::IsVideoAvailable(std::string_view place) const {
  return Facade().IsRewardedAvailable(std::string(place));
}

void AdsWrapper::ShowVideo(std::string_view place, Action<bool> handler, Action<> closeHandler) {
  // With no ads manager neither handler is called, so a requester must not count on an answer from
  // here.
  if (Facade().GetAdsManager())
    Facade().ShowRewardedVideo(std::string(place), std::move(handler), std::move(closeHandler));
  // The pause starts at the request, not at the end of the video, and also when no video could be
  // played. Other places leave the interstitial timing untouched.
  if (std::ranges::find(kPausingPlaces, place) != std::end(kPausingPlaces)) m_lastRewardedTime = Clock::Now();
}

void AdsWrapper::TryStartRewardedVideo(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                                       Action<> closeAction, std::string place, bool showEvent) {
  if (IsVideoAvailable(place)) return ShowRewardedVideo(imageInfo, action, closeAction, place, showEvent);
  // A wait already running goes on and answers its own requester; only the new one's handle is kept.
  auto finish = [this, imageInfo, action, closeAction, place, showEvent](bool available) {
    if (available) {
      ShowRewardedVideoAfterWaiting(imageInfo, action, closeAction, place, showEvent);
    } else {
      RewardedNotAvailibleAfterWaiting(imageInfo, action, place, showEvent);
    }
  };
  m_rewardedWaitinsRoutine = StartRoutine(WaitVideoAvalible(action, place, std::move(finish)));
}

Task<> AdsWrapper::WaitVideoAvalible(Action<RewardedRequestStatus> statusAction, std::string place,
                                     std::function<void(bool)> finishHandler) {
  if (statusAction) statusAction(RewardedRequestStatus::waiting);
  bool available = false;
  for (int check = 0; check < kVideoPolls && !available; ++check) {
    // The wait comes before the check, since the caller has just found no video. One that loads
    // after 1.5 seconds is noticed at the third check, at about 2.1 seconds.
    co_await WaitSeconds(kVideoPollSeconds);
    available = IsVideoAvailable(place);
  }
  finishHandler(available);
}

void AdsWrapper::ShowRewardedVideo(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                                   Action<> closeAction, std::string place, bool showEvent) {
  // Offline, the dialog is the only response and action is not called. A requester already showing
  // a wait therefore goes through ShowRewardedVideoAfterWaiting, which tests the connection first.
  if (!InternetReachabilityController::IsAvailable()) {
    DialogToolWrapper::ShowCustomDialog(kRewardedError);
    return;
  }
  ShowVideo(
      place,
      [action](bool rewarded) {
        if (action) action(rewarded ? RewardedRequestStatus::success : RewardedRequestStatus::failed);
      },
      closeAction);
}

// A requester that heard `waiting` shows its wait until it hears how the wait ended, so it always hears: offline, as
// after a wait that found nothing, and a show that the ads module refused (no state follows one), `failed`.
void AdsWrapper::ShowRewardedVideoAfterWaiting(std::shared_ptr<ImageInfo> imageInfo,
                                               Action<RewardedRequestStatus> action, Action<> closeAction,
                                               std::string place, bool showEvent) {
  if (!InternetReachabilityController::IsAvailable()) {
    return RewardedNotAvailibleAfterWaiting(imageInfo, action, place, showEvent);
  }
  ShowRewardedVideo(imageInfo, action, closeAction, place, showEvent);
  const AdsManager* module = Facade().GetAdsManager();
  // The flag is read straight after the request, so a show that has not raised it by then is
  // reported as failed.
  if ((!module || !module->IsRewardedShown()) && action) action(RewardedRequestStatus::failed);
}

void AdsWrapper::RewardedNotAvailibleAfterWaiting(std::shared_ptr<ImageInfo> imageInfo,
                                                  Action<RewardedRequestStatus> action, std::string place,
                                                  bool showEvent) {
  // Tells the two causes apart: no connection brings the dialog and failedNoConnection, while a
  // working connection without a loaded video gives rewardedNotLoaded and no dialog.
  if (!InternetReachabilityController::IsAvailable()) {
    DialogToolWrapper::ShowCustomDialog(kRewardedError);
    if (action) action(RewardedRequestStatus::failedNoConnection);
  } else if (action) {
    action(RewardedRequestStatus::rewardedNotLoaded);
  }
}

// Cuts the latest wait short before finishHandler, so its requester hears nothing after `waiting`
// and has to clear its own wait display.
void AdsWrapper::BreakWaitingRewarded() { m_rewardedWaitinsRoutine.Stop(); }

Task<> AdsWrapper::WaitForRateUs(Action<> action) {
  for (int check = 0; check < kRateUsPolls; ++check) {
    co_await WaitSeconds(kRateUsPollSeconds);
    const Handle<WindowManager> windows = WindowManager::Instance();
    if (World::IsActiveScene(scenes::kMetaGame)) {
      // In the meta game the screen counts as quiet when the service agrees and no window is open.
      // Elsewhere the win window must be open and on top, with nothing covering it.
      if (MetaGameService::CanShowRateUs() && windows && windows->OpenedWindowsCount() == 0) break;
    } else if (windows && windows->GetOpenWinWindow() && windows->TopWindow() == windows->GetOpenWinWindow()) {
      break;
    }
  }
  // Reached on a timeout as well as on success, so action runs after about 10 seconds even if the
  // screen never became quiet.
  if (action) action();
}

DOTLOOM_COMPONENT(AdsWrapper)

}  // namespace dotloom
