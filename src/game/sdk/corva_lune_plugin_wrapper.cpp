#include "game/sdk/corva_lune_plugin_wrapper.h"

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"
#include "game/core/main_manager.h"
#include "game/sdk/consent_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper_backend.h"
#include "game/services/analytics_manager.h"
#include "game/services/zen_desk_manager.h"

namespace dotloom {

namespace {

constexpr char kCrashReporterClass[] = "com.google.firebase.crashlytics.FirebaseCrashlytics";
constexpr int kRateDialogDelayForInter = 100;

std::unique_ptr<ICorvaLunePluginWrapper> s_handler;
Handle<CorvaLunePluginWrapper> s_instance;

// The SDK's numbers.
constexpr int kShowing = 1, kCached = 3, kCompleted = 5, kClosed = 6;
constexpr int kStarted = 0;

}  // namespace

CorvaLunePluginWrapper& CorvaLunePluginWrapper::Instance() {
  if (!s_instance) {
    const Handle<Node> node = Node::Create("CorvaLunePluginWrapper");
    node->MakePersistent();
    s_handler = std::make_unique<CorvaLunePluginWrapperAnroid>();
    s_instance = node->AddComponent<CorvaLunePluginWrapper>();
    // PENDING: m_utils = a new TernUtils, initialised with logging off.
  }
  return *s_instance;
}

ICorvaLunePluginWrapper& CorvaLunePluginWrapper::Handler() {
  Instance();
  return *s_handler;
}

CorvaLunePluginWrapper::~CorvaLunePluginWrapper() = default;

void CorvaLunePluginWrapper::OnCreate() {}

// ---- Start

void CorvaLunePluginWrapper::Initialize() {
  ConsentManager::RegisterCallback();
  // PENDING: m_ternConfig = a new TernConfig, initialised with OrrinJsonProvider and logging off.
  // PENDING: m_ternAppController = the SDK app controller's existing instance, or a new one; then subscribe
  // OnSessionStateChanged to its session-state event, initialise it, raise OrrinFocusChanged from its focus event and
  // call ZenDeskManager::Instance()->HelpButtonClick() on the main thread from its contact-support event.
}

void CorvaLunePluginWrapper::InitializeAdsModuleAfterConsent() {
  // PENDING: m_adsManager = a new AdsManager; subscribe AdsManagerOnInitialized to its Initialized event; initialise
  // it with logging off.
}

void CorvaLunePluginWrapper::Init() {
  Handler().Init();
  m_activeAbtests.assign(std::begin(kAllABTests), std::end(kAllABTests));
  m_abgroups.clear();
  for (const ABTests test : m_activeAbtests) m_abgroups[test] = std::nullopt;
  // The player's sound setting reaches the adverts at start too, not only when it is toggled.
  UpdateSoundState();
}

void CorvaLunePluginWrapper::AdsManagerOnInitialized() {
  SetAdsEnabled(true, "initialization");
  // PENDING: subscribe to the ads module's rewarded-state event (raise OnVideoAvailabilityChanged, then
  // OnRewardedStateChanged) and its interstitial-state event (OnInterstitialStateChanged).
}

// ---- Remote configuration

void CorvaLunePluginWrapper::VisitConfigObject(std::string_view key,
                                               const std::function<void(const Json&)>& read) const {
  // PENDING: look the key up in m_ternConfig and pass on a JSON object found there.
}

int CorvaLunePluginWrapper::GetConfigParamInt(std::string_view key, int defaultValue) const {
  // PENDING: m_ternConfig->GetConfigValue<int>(key, defaultValue).
  return defaultValue;
}

bool CorvaLunePluginWrapper::GetConfigParamBool(std::string_view key, bool defaultValue) const {
  return GetConfigParamInt(key, defaultValue ? 1 : 0) == 1;
}

std::optional<std::string> CorvaLunePluginWrapper::GetConfigParamString(std::string_view key,
                                                                        std::optional<std::string> defaultValue) const {
  // PENDING: m_ternConfig->GetConfigValue<std::optional<std::string>>(key, defaultValue).
  return defaultValue;
}

std::optional<std::string> CorvaLunePluginWrapper::GetParamDictionaryJson() const {
  // PENDING: m_ternConfig->GetParamDictionaryJson().
  return std::nullopt;
}

bool CorvaLunePluginWrapper::IsGamescreenInterEnable() const {
  return GetConfigParamInt("gamescreen_inter_enable", 0) == 1;
}

std::optional<std::string> CorvaLunePluginWrapper::GetGamescreenInterDelay() const {
  return GetConfigParamString("gamescreen_inter_delay", std::string());
}

std::string CorvaLunePluginWrapper::GetGamescreenInterDelayDefault() const {
  return GetConfigParamString("gamescreen_inter_delay_default", std::string()).value_or("");
}

int CorvaLunePluginWrapper::GetInterTimeout() const { return GetConfigParamInt("intertimeout_reward", 60); }

std::string CorvaLunePluginWrapper::GetEventConfig() const {
  return GetConfigParamString("event_config", std::string()).value_or("");
}

bool CorvaLunePluginWrapper::EnableEventByServer() const { return GetConfigParamInt("toggle_events_on", 0) == 1; }

int CorvaLunePluginWrapper::GetReloadTimeout() const { return GetConfigParamInt("library_timeout", 1800); }

float CorvaLunePluginWrapper::GetSplashDelay() const {
  return static_cast<float>(GetConfigParamInt("splash_delay_ms", 0));
}

bool CorvaLunePluginWrapper::GetSizeIndicatorEnable() const {
  return GetConfigParamInt("enable_size_indicator", 0) == 1;
}

// ---- Adverts

bool CorvaLunePluginWrapper::IsAdsModuleReady() const {
  // PENDING: m_adsManager && m_adsManager->IsInitialized().
  return false;
}

void CorvaLunePluginWrapper::ShowBanner(const std::string& place, int verticalOffset) {
  if (!IsAdsModuleReady()) return;
  // PENDING: m_adsManager->ShowBanner(TernBannerPosition::bottom, place, verticalOffset).
  m_isBannerVisible = true;
  m_lastBannerVerticalOffset = verticalOffset;
}

void CorvaLunePluginWrapper::HideBanner(const std::string&) {
  if (!IsAdsModuleReady()) return;
  // PENDING: m_adsManager->HideBanner().
  m_isBannerVisible = false;
}

bool CorvaLunePluginWrapper::ShowInter(const std::string& placement, int) {
  if (!IsAdsModuleReady()) return false;
  // PENDING: m_adsManager->ShowInterstitial(placement).
  return false;
}

bool CorvaLunePluginWrapper::IsInterstitialReady(const std::string& placement) const {
  if (!IsAdsModuleReady()) return false;
  // PENDING: m_adsManager->IsInterstitialReady(placement).
  return false;
}

bool CorvaLunePluginWrapper::IsRewardedAvailable(const std::string& place) const {
  // PENDING: m_adsManager->IsRewardedAvailable("rewarded_" + place).
  return false;
}

void CorvaLunePluginWrapper::ShowRewardedVideo(const std::string& place, Action<bool> onResult, Action<> onClose) {
  m_rewardedCallback = std::move(onResult);
  m_rewardedCloseCallback = std::move(onClose);
  // PENDING: m_adsManager->ShowRewarded("rewarded_" + place).
}

bool CorvaLunePluginWrapper::ShowInterOrRate(const std::string& placement, int filter) {
  if (ShowRate(kRateDialogDelayForInter)) return false;
  return ShowInter(placement, filter);
}

bool CorvaLunePluginWrapper::ShowRate(int delay) {
  // PENDING: m_utils->ShowRateDialog(delay).
  return false;
}

bool CorvaLunePluginWrapper::IsAdShown() const {
  // PENDING: m_adsManager->IsInterstitialShowing() || m_adsManager->IsRewardedShowing().
  return false;
}

bool CorvaLunePluginWrapper::ShowCrossPromo() {
  // PENDING: m_adsManager->ShowCrossPromo().
  return false;
}

void CorvaLunePluginWrapper::SetBannerNormalizedRect(const Rect& rect) {
  // PENDING: m_adsManager->SetBannerNormalizedRect(rect).
}

void CorvaLunePluginWrapper::SetLevelAttempt(int count) {
  // PENDING: Instance().m_adsManager->SetLevelAttempt(count).
}

void CorvaLunePluginWrapper::ShowMaxMediationDebugger() {
  // PENDING: m_adsManager->ShowMediationDebugger().
}

void CorvaLunePluginWrapper::SetAdsEnabled(bool value, const std::string& reason) {
  if (!IsAdsModuleReady()) return;
  if (m_adsEnabled == value) return;
  // PENDING: the module's cross-promotion, banner, interstitial and rewarded enable flags, in this order.
  m_adsEnabled = value;
  AnalyticsManager::Instance().AdsSetEnabled(value, reason);
}

void CorvaLunePluginWrapper::OnInterstitialStateChanged(AdState state) {
  switch (static_cast<int>(state)) {
    case kClosed:
      m_interVisible = false;
      m_isInterReady = false;
      break;
    case kCached: m_isInterReady = true; break;
    case kShowing: m_interVisible = true; break;
    default: break;
  }
  // PENDING: AdsWrapper::Instance().UpdateBannerState().
  OnInterStateChange.Raise(state);
}

void CorvaLunePluginWrapper::OnRewardedStateChanged(AdState state) {
  switch (static_cast<int>(state)) {
    case kShowing:
      m_isNeedGotReward = false;
      m_isRewardedVisible = true;
      break;
    case kCached: m_isRewardedReady = true; break;
    case kCompleted: m_isNeedGotReward = true; break;
    case kClosed: StartRoutine(ReportRewardedClosed()); break;
    default: break;
  }
}

Task<> CorvaLunePluginWrapper::ReportRewardedClosed() {
  co_await NextFrame();
  const bool rewarded = m_isNeedGotReward;
  m_isNeedGotReward = false;
  m_isRewardedReady = false;
  m_isRewardedVisible = false;
  if (m_rewardedCallback) m_rewardedCallback(rewarded);
  // PENDING: AdsWrapper::Instance().UpdateBannerState().
}

// ---- Session, focus and screens

void CorvaLunePluginWrapper::OnSessionStateChanged(TernSessionState state) {
  if (static_cast<int>(state) == m_lastSessionState) return;
  m_lastSessionState = static_cast<int>(state);
  if (static_cast<int>(state) != kStarted) return;
  if (const Handle<MainManager> manager = MainManager::Instance()) manager->OnSessionChanged();
}

void CorvaLunePluginWrapper::OnPause(bool paused) {
  if (paused) {
    m_lastSessionState = -1;  // The next start counts as a new session.
  } else if (!m_lastScreen.empty()) {
    // PENDING: m_utils->SetActiveScreenToModule(m_lastScreen, true).
  }
}

void CorvaLunePluginWrapper::SetActiveScreen(const std::string& screen) {
  if (!ConsentManager::IsConcentFinished) return;
  m_lastScreen = screen;
  // PENDING: m_utils->SetActiveScreenToModule(screen, true).
}

// ---- Other operations

void CorvaLunePluginWrapper::UpdateSoundState() { Handler().UpdateSoundState(); }

int CorvaLunePluginWrapper::GetBookLaunchDateInt() { return Handler().GetBookLaunchDateInt(); }

DateTime CorvaLunePluginWrapper::GetBookLaunchDate() { return Handler().GetBookLaunchDate(); }

std::string CorvaLunePluginWrapper::GetTUID() const {
  // PENDING: m_ternAppController->Tuid().
  return {};
}

void CorvaLunePluginWrapper::SetCrashlyticsCustomKey(const std::string& key, const std::string& value) {
  NativeBridge::Call(kCrashReporterClass, "setCustomKey", key, value);
}

std::optional<std::string> CorvaLunePluginWrapper::GetAnyABTestGroup(ABTests test) {
  return Handler().GetAnyABTestGroup(test);
}

void CorvaLunePluginWrapper::SetAnyABTestGroup(ABTests test, const std::string& group) {
  Handler().SetAnyABTestGroup(test, group);
}

void CorvaLunePluginWrapper::SendNativeEvent(const std::string& eventName) { Handler().SendNativeEvent(eventName); }

bool CorvaLunePluginWrapper::IsConfigLoaded() { return Handler().IsConfigLoaded(); }

void CorvaLunePluginWrapper::InitAdsModule() { Handler().InitAdsModule(); }

int CorvaLunePluginWrapper::CheckPlacement(const std::string& placement, int filter) {
  return Handler().CheckPlacement(placement, filter);
}

void CorvaLunePluginWrapper::ChancelNotification() { Handler().ChancelNotification(); }

void CorvaLunePluginWrapper::InitializeZendesk(IABTest* abController) {
  // PENDING: m_ternZendesk = a new TernZendesk initialised with the SDK's A/B controller, its UpdateMessagesCount
  // followed by ZenDeskManager::Instance()->OnNewMessagesCountReceived.
}

}  // namespace dotloom
