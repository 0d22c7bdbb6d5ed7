/*
 * Gives the game one facade over the SDK's modules: utilities, remote configuration, app
 * controller, adverts and support. Instance makes the component together with a platform handler,
 * to which some calls are simply forwarded, while the rest go to modules the facade holds. Those
 * modules appear in stages: the utilities at creation, configuration and controller in Initialize,
 * adverts in InitializeAdsModuleAfterConsent. Until its module exists, a configuration or advert
 * call returns a default or does nothing. State changes from the modules come back through
 * subscriptions, which update the facade's flags, refresh the banner and inform the game.
 */
#include "game/sdk/corva_lune_plugin_wrapper.h"

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/main_manager.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper_backend.h"
#include "game/sdk/sdk_infrastructure.h"
#include "game/sdk/tern_app_controller.h"
#include "game/sdk/tern_config.h"
#include "game/sdk/tern_native_android.h"
#include "game/sdk/tern_utils.h"
#include "game/sdk/tern_zendesk.h"
#include "game/services/analytics_manager.h"
#include "game/services/zen_desk_manager.h"

namespace dotloom {

namespace {

constexpr char kCrashReporterClass[] = "com.google.firebase.crashlytics.FirebaseCrashlytics";
constexpr int kRateDialogDelayForInter = 100;
// Put before the place both when asking for a video and when showing it, so "shop" is
// "rewarded_shop" in both and the two calls mean the same placement.
constexpr char kRewardedPrefix[] = "rewarded_";

std::unique_ptr<ICorvaLunePluginWrapper> s_handler;
// The app controller the facade made, which lives as long as the process; a world reset ends it, as a new process.
std::unique_ptr<TernAppController> s_madeController;

[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  s_madeController.reset();
  s_handler.reset();
});

// The SDK's numbers.
constexpr int kShowing = 1, kCached = 3, kCompleted = 5, kClosed = 6;
// Compared with session states, unlike the numbers above, which are advert states.
constexpr int kStarted = 0;

}  // namespace

CorvaLunePluginWrapper& CorvaLunePluginWrapper::Instance() {
  if (!Sole<CorvaLunePluginWrapper>::Get()) {
    const Handle<Node> node = Node::Create("CorvaLunePluginWrapper");
    node->MakePersistent();
    // Made in the same step as the component, so whoever gets the facade from here can also rely
    // on s_handler.
    s_handler = std::make_unique<CorvaLunePluginWrapperAnroid>();
    Sole<CorvaLunePluginWrapper>::Register(node->AddComponent<CorvaLunePluginWrapper>().Get());
  }
  return *Sole<CorvaLunePluginWrapper>::Get();
}

ICorvaLunePluginWrapper& CorvaLunePluginWrapper::Handler() {
  // Called for its effect: it makes the handler if this is the first use, so the dereference below
  // has something to point at.
  Instance();
  return *s_handler;
}

CorvaLunePluginWrapper::~CorvaLunePluginWrapper() = default;

void CorvaLunePluginWrapper::OnCreate() {
  // Its native side starts at its first use: anyone may make the facade, before the device can answer.
  m_utils = std::make_shared<TernUtils>();
}

// ---- Start

void CorvaLunePluginWrapper::Initialize() {
  ConsentManager::RegisterCallback();
  OrrinMainThreadDispatcher::Initialize();  // On the main thread, before any native message can need it.
  m_utils->Initialize(false);
  // From here on the configuration getters ask the config; before this they return their defaults.
  m_ternConfig = std::make_shared<TernConfig>();
  m_ternConfig->Initialize(std::make_shared<OrrinJsonProvider>(), false);
  // A controller that already lives is used as it is. Only one made here is owned by
  // s_madeController and ends with the world reset.
  m_ternAppController = TernAppController::GetInstance<TernAppController>();
  if (!m_ternAppController) {
    s_madeController = std::make_unique<TernAppController>();
    m_ternAppController = s_madeController.get();
  }
  // Subscribed before Initialize, so a session state reported during it is not missed.
  m_ternAppController->SessionStateChanged.Add(this, &CorvaLunePluginWrapper::OnSessionStateChanged);
  m_ternAppController->Initialize();
  m_ternAppController->OrrinFocusChanged.Add(Owner(this), [this](bool focused) { OrrinFocusChanged.Raise(focused); });
  // The request comes on the thread that delivers the SDK's messages; the help screen needs the frame.
  m_ternAppController->ContactSupport.Add(Owner(this), [this] {
    OrrinMainThreadDispatcher::EnqueueStatic(Bind(this, [] { ZenDeskManager::Instance()->HelpButtonClick(); }));
  });
}

void CorvaLunePluginWrapper::InitializeAdsModuleAfterConsent() {
  m_adsManager = std::make_shared<AdsManager>();
  // Subscribed before Initialize, so that the completion is heard even if it comes during that
  // call.
  m_adsManager->Initialized.Add(this, &CorvaLunePluginWrapper::AdsManagerOnInitialized);
  m_adsManager->Initialize(false);
}

void CorvaLunePluginWrapper::Init() {
  Handler().Init();
  m_activeAbtests.assign(std::begin(kAllABTests), std::end(kAllABTests));
  m_abgroups.clear();
  // Every test gets an entry from the start, and an empty value stands for no group set yet.
  for (const ABTests test : m_activeAbtests) m_abgroups[test] = std::nullopt;
  // The player's sound setting reaches the adverts at start too, not only when it is toggled.
  UpdateSoundState();
}

void CorvaLunePluginWrapper::AdsManagerOnInitialized() {
  // The adverts are switched on here because SetAdsEnabled ignores calls made before the module is
  // ready.
  SetAdsEnabled(true, "initialization");
  m_adsManager->RewardedStateChanged.Add(Owner(this), [this](AdState state) {
    // Raised for each change of the rewarded state, not only when a video becomes available.
    OnVideoAvailabilityChanged.Raise();
    OnRewardedStateChanged(state);
  });
  m_adsManager->InterstitialStateChanged.Add(this, &CorvaLunePluginWrapper::OnInterstitialStateChanged);
}

// ---- Remote configuration

void CorvaLunePluginWrapper::VisitConfigObject(std::string_view key,
                                               const std::function<void(const Json&)>& read) const {
  Json object;
  // The reader is called only when the key is found, so a caller keeps whatever values it had when
  // the key or the whole config is missing.
  if (m_ternConfig && m_ternConfig->TryGetValue(std::string(key), object)) read(object);
}

int CorvaLunePluginWrapper::GetConfigParamInt(std::string_view key, int defaultValue) const {
  return m_ternConfig ? m_ternConfig->GetConfigValue<int>(std::string(key), defaultValue) : defaultValue;
}

bool CorvaLunePluginWrapper::GetConfigParamBool(std::string_view key, bool defaultValue) const {
  // The setting is stored as a number and only 1 means true: 0 and 2 both give false. The default
  // goes through the same form, true becoming 1.
  return GetConfigParamInt(key, defaultValue ? 1 : 0) == 1;
}

std::optional<std::string> CorvaLunePluginWrapper::GetConfigParamString(std::string_view key,
                                                                        std::optional<std::string> defaultValue) const {
  // Without a config the default comes back unchanged, an empty optional included.
  if (!m_ternConfig) return defaultValue;
  return m_ternConfig->GetConfigValue<std::optional<std::string>>(std::string(key), std::move(defaultValue));
}

std::optional<std::string> CorvaLunePluginWrapper::GetParamDictionaryJson() const {
  if (!m_ternConfig) return std::nullopt;
  return m_ternConfig->GetParamDictionaryJson();
}

bool CorvaLunePluginWrapper::IsGamescreenInterEnable() const {
  return GetConfigParamInt("gamescreen_inter_enable", 0) == 1;
}

std::optional<std::string> CorvaLunePluginWrapper::GetGamescreenInterDelay() const {
  // The default is an empty string and not an empty optional, so before the config exists the
  // caller gets a value with no text in it.
  return GetConfigParamString("gamescreen_inter_delay", std::string());
}

std::string CorvaLunePluginWrapper::GetGamescreenInterDelayDefault() const {
  // Folds a missing value into an empty string, so callers have one case to check.
  return GetConfigParamString("gamescreen_inter_delay_default", std::string()).value_or("");
}

int CorvaLunePluginWrapper::GetInterTimeout() const { return GetConfigParamInt("intertimeout_reward", 60); }

std::string CorvaLunePluginWrapper::GetEventConfig() const {
  return GetConfigParamString("event_config", std::string()).value_or("");
}

bool CorvaLunePluginWrapper::EnableEventByServer() const { return GetConfigParamInt("toggle_events_on", 0) == 1; }

int CorvaLunePluginWrapper::GetReloadTimeout() const { return GetConfigParamInt("library_timeout", 1800); }

float CorvaLunePluginWrapper::GetSplashDelay() const {
  // The number is only changed to a float, not scaled: 1500 comes back as 1500.0.
  return static_cast<float>(GetConfigParamInt("splash_delay_ms", 0));
}

bool CorvaLunePluginWrapper::GetSizeIndicatorEnable() const {
  return GetConfigParamInt("enable_size_indicator", 0) == 1;
}

// ---- Adverts

bool CorvaLunePluginWrapper::IsAdsModuleReady() const { return m_adsManager && m_adsManager->IsInitialized(); }

void CorvaLunePluginWrapper::ShowBanner(const std::string& place, int verticalOffset) {
  // A request made before the adverts are ready is dropped, not queued, and the flag and offset
  // stay as they were.
  if (!IsAdsModuleReady()) return;
  m_adsManager->ShowBanner(TernBannerPosition::bottom, place, verticalOffset);
  m_isBannerVisible = true;
  m_lastBannerVerticalOffset = verticalOffset;
}

void CorvaLunePluginWrapper::HideBanner(const std::string&) {
  // The place is not used. The last offset is kept when the banner is hidden.
  if (!IsAdsModuleReady()) return;
  m_adsManager->HideBanner();
  m_isBannerVisible = false;
}

bool CorvaLunePluginWrapper::ShowInter(const std::string& placement, int) {
  // False covers both a module that isn't ready and a refusal by the manager. The second argument
  // has no influence here.
  if (!IsAdsModuleReady()) return false;
  return m_adsManager->ShowInterstitial(placement);
}

bool CorvaLunePluginWrapper::IsInterstitialReady(const std::string& placement) const {
  if (!IsAdsModuleReady()) return false;
  return m_adsManager->IsInterstitialReady(placement);
}

bool CorvaLunePluginWrapper::IsRewardedAvailable(const std::string& place) const {
  // Asks only that the manager exists, not that it has finished initialising, and leaves the rest
  // of the answer to it.
  return m_adsManager && m_adsManager->IsRewardedReady(kRewardedPrefix + place);
}

void CorvaLunePluginWrapper::ShowRewardedVideo(const std::string& place, Action<bool> onResult, Action<> onClose) {
  // Only one request is remembered: a new one replaces the callbacks of the one before. The result
  // is delivered by ReportRewardedClosed once the video has closed.
  m_rewardedCallback = std::move(onResult);
  m_rewardedCloseCallback = std::move(onClose);
  // Before the ads module exists no video can come, and the requester hears so at once.
  if (!m_adsManager) {
    if (m_rewardedCallback) m_rewardedCallback(false);
    return;
  }
  m_adsManager->ShowRewardedVideo(kRewardedPrefix + place);
}

bool CorvaLunePluginWrapper::ShowInterOrRate(const std::string& placement, int filter) {
  // The rating dialog goes first, and when it shows, the interstitial is skipped. False therefore
  // means that no interstitial was shown, not that the player saw nothing.
  if (ShowRate(kRateDialogDelayForInter)) return false;
  return ShowInter(placement, filter);
}

bool CorvaLunePluginWrapper::ShowRate(int delay) { return m_utils->ShowRateDialog(delay); }

bool CorvaLunePluginWrapper::IsAdShown() const {
  // Asks the manager directly instead of using the facade's own visibility flags, which follow the
  // state messages.
  return m_adsManager && (m_adsManager->IsInterstitialShown() || m_adsManager->IsRewardedShown());
}

bool CorvaLunePluginWrapper::ShowCrossPromo() { return m_adsManager && m_adsManager->ShowCrossPromo(); }

void CorvaLunePluginWrapper::SetBannerNormalizedRect(const Rect& rect) {
  if (m_adsManager) m_adsManager->SetBannerNormalizedRect(rect, false);
}

void CorvaLunePluginWrapper::SetLevelAttempt(int count) {
  // Goes through Instance, so it makes the facade if there is none. Without an adverts manager the
  // count is dropped and not kept for later.
  if (const auto& ads = Instance().m_adsManager) ads->SetLevelAttempt(count);
}

void CorvaLunePluginWrapper::ShowMaxMediationDebugger() {
  if (m_adsManager) m_adsManager->ShowMaxMediationDebugger();
}

void CorvaLunePluginWrapper::SetAdsEnabled(bool value, const std::string& reason) {
  if (!IsAdsModuleReady()) return;
  // A repeated value stops here, so the analytics event is sent only for a real change.
  if (m_adsEnabled == value) return;
  m_adsManager->SetCrossPromoEnable(value);
  m_adsManager->SetBannerEnable(value);
  m_adsManager->SetInterstitialEnable(value);
  m_adsManager->SetRewardedEnable(value);
  // Recorded only after the module was ready and took the value; a call that came too early leaves
  // the old one and can be repeated.
  m_adsEnabled = value;
  AnalyticsManager::Instance().AdsSetEnabled(value, reason);
}

void CorvaLunePluginWrapper::OnInterstitialStateChanged(AdState state) {
  switch (static_cast<int>(state)) {
    case kClosed:
      // Closing clears both flags, since the advert has been used up: the next cached message
      // makes one ready again.
      m_interVisible = false;
      m_isInterReady = false;
      break;
    case kCached: m_isInterReady = true; break;
    case kShowing: m_interVisible = true; break;
    default: break;
  }
  // Runs after the flags are updated, so the banner and the listeners of the event below see the
  // new state.
  AdsWrapper::Instance().UpdateBannerState();
  OnInterStateChange.Raise(state);
}

void CorvaLunePluginWrapper::OnRewardedStateChanged(AdState state) {
  switch (static_cast<int>(state)) {
    case kShowing:
      // Starts each showing without a reward, so nothing left from an earlier video can count for
      // this one.
      m_isNeedGotReward = false;
      m_isRewardedVisible = true;
      break;
    case kCached: m_isRewardedReady = true; break;
    // Only notes that the reward was earned. With states 1, 5, 6 the requester hears true, and
    // with 1, 6 it hears false.
    case kCompleted: m_isNeedGotReward = true; break;
    case kClosed: StartRoutine(ReportRewardedClosed()); break;
    default: break;
  }
}

Task<> CorvaLunePluginWrapper::ReportRewardedClosed() {
  // The reward flag is read a frame after the closing, so a completed message that arrives just
  // behind the closed one still counts.
  co_await NextFrame();
  if (m_rewardedCallback) m_rewardedCallback(m_isNeedGotReward);
  // Cleared after the callback has received the value, and before the banner is updated, so that
  // the update no longer sees a video on screen.
  m_isNeedGotReward = false;
  m_isRewardedReady = false;
  m_isRewardedVisible = false;
  AdsWrapper::Instance().UpdateBannerState();
}

// ---- Session, focus and screens

void CorvaLunePluginWrapper::OnSessionStateChanged(TernSessionState state) {
  // Repeats of the same state are dropped. A start (0) followed by another 0 reports one session,
  // but a pause in between sets the stored state to -1 and the second 0 is reported too.
  if (static_cast<int>(state) == m_lastSessionState) return;
  m_lastSessionState = static_cast<int>(state);
  if (static_cast<int>(state) != kStarted) return;
  // The state is already stored by now, so a start that arrives while there is no main manager is
  // not reported later.
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->OnSessionChanged();
}

void CorvaLunePluginWrapper::OnPause(bool paused) {
  if (paused) {
    m_lastSessionState = -1;  // The next start counts as a new session.
  } else if (!m_lastScreen.empty()) {
    // On return the module is told the last screen again; before any screen has been set there is
    // nothing to send.
    m_utils->SetActiveScreenToModule(m_lastScreen, true);
  }
}

void CorvaLunePluginWrapper::SetActiveScreen(const std::string& screen) {
  // A name that arrives before consent is finished is not remembered either, so a later resume
  // won't send it.
  if (!ConsentManager::IsConcentFinished) return;
  m_lastScreen = screen;
  m_utils->SetActiveScreenToModule(screen, true);
}

// ---- Other operations

void CorvaLunePluginWrapper::UpdateSoundState() { Handler().UpdateSoundState(); }

int CorvaLunePluginWrapper::GetBookLaunchDateInt() { return Handler().GetBookLaunchDateInt(); }

DateTime CorvaLunePluginWrapper::GetBookLaunchDate() { return Handler().GetBookLaunchDate(); }

std::string CorvaLunePluginWrapper::GetTUID() const {
  // Empty until Initialize has provided the controller.
  return m_ternAppController ? m_ternAppController->Tuid() : std::string();
}

void CorvaLunePluginWrapper::SetCrashlyticsCustomKey(const std::string& key, const std::string& value) {
  // The reporter's one instance is the native side's own business: the key goes to its class.
  NativeBridge::Call(kCrashReporterClass, "setCustomKey", key, value);
}

std::optional<std::string> CorvaLunePluginWrapper::GetAnyABTestGroup(ABTests test) {
  // The answer is the platform handler's; the m_abgroups map filled in Init is not consulted here.
  return Handler().GetAnyABTestGroup(test);
}

void CorvaLunePluginWrapper::SetAnyABTestGroup(ABTests test, const std::string& group) {
  Handler().SetAnyABTestGroup(test, group);
}

void CorvaLunePluginWrapper::SendNativeEvent(const std::string& eventName) { Handler().SendNativeEvent(eventName); }

bool CorvaLunePluginWrapper::IsConfigLoaded() { return Handler().IsConfigLoaded(); }

void CorvaLunePluginWrapper::InitAdsModule() { Handler().InitAdsModule(); }

int CorvaLunePluginWrapper::CheckPlacement(const std::string& placement, int filter) {
  // Like the other forwarded calls, this makes the facade and its handler at need, so it doesn't
  // depend on Initialize having run.
  return Handler().CheckPlacement(placement, filter);
}

void CorvaLunePluginWrapper::ChancelNotification() { Handler().ChancelNotification(); }

void CorvaLunePluginWrapper::InitializeZendesk(TernAbController* abController) {
  m_ternZendesk = std::make_shared<TernZendesk>();
  // Subscribed before Initialize, so a count reported during it reaches the manager. The
  // subscription is keyed to the support object, as the handler uses nothing of the facade.
  m_ternZendesk->UpdateMessagesCount.Add(
      m_ternZendesk.get(), [](int32_t count) { ZenDeskManager::Instance()->OnNewMessagesCountReceived(count); });
  m_ternZendesk->Initialize(abController);
}

}  // namespace dotloom
