// The game's one door to the SDK: remote values with built-in defaults, the advert state the advert rules read, the
// session, focus and contact-support hooks, and the active screen.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/event.h"
#include "base/json.h"
#include "base/math.h"
#include "engine/scene/component.h"
#include "game/sdk/ab_tests.h"

namespace dotloom {

class AdsManager;
class TernAppController;
class TernConfig;
class TernUtils;
class TernAbController;
class TernZendesk;
class ICorvaLunePluginWrapper;

// Of the SDK's modules: AdState noads 0, showing 1, shown 2, cached 3, clicked 4, completed 5, closed 6, idle 7;
// TernSessionState started 0, merged 1, may_stop 2, stopped 3.
enum class AdState;
enum class TernSessionState;

class CorvaLunePluginWrapper : public Component {
 public:
  // Made on first use, on a node of its own that outlives every scene. Anyone may be the first caller.
  static CorvaLunePluginWrapper& Instance();
  // The platform back end; made with the instance.
  static ICorvaLunePluginWrapper& Handler();

  // ---- Start, in the order the main manager calls them.
  void Initialize();                       // On the first frame.
  void InitializeAdsModuleAfterConsent();  // Once all A/B tests have started.
  void Init();                             // From the advert rules' start, right after.

  // ---- Remote configuration. Never throws once Initialize has run; before the first configuration, the default.
  int GetConfigParamInt(std::string_view key, int defaultValue) const;
  // The key as an integer, with 1 for a true default and 0 for a false one; true when that is 1.
  bool GetConfigParamBool(std::string_view key, bool defaultValue) const;
  // Nothing when the configuration holds an explicit null.
  std::optional<std::string> GetConfigParamString(std::string_view key, std::optional<std::string> defaultValue) const;
  // A record filled from a JSON object under the key, through T::FromJson(const Json&) -> std::optional<T>.
  template <class T>
  T GetConfigParamValue(std::string_view key, T defaultValue) const {
    std::optional<T> value;
    VisitConfigObject(key, [&](const Json& object) { value = T::FromJson(object); });
    return value ? std::move(*value) : std::move(defaultValue);
  }
  std::optional<std::string> GetParamDictionaryJson() const;
  // The store, for its ConfigUpdated event; null before Initialize.
  TernConfig* GetTernConfig() const { return m_ternConfig.get(); }

  // ---- The remote values the facade reads itself.
  bool IsGamescreenInterEnable() const;
  std::optional<std::string> GetGamescreenInterDelay() const;  // Nothing for an explicit null.
  std::string GetGamescreenInterDelayDefault() const;
  int GetInterTimeout() const;
  std::string GetEventConfig() const;
  bool EnableEventByServer() const;
  int GetReloadTimeout() const;
  float GetSplashDelay() const;
  bool GetSizeIndicatorEnable() const;

  // ---- Adverts. They do nothing, or answer false, until the ads module is ready.
  void ShowBanner(const std::string& place, int verticalOffset);
  void HideBanner(const std::string& place);
  bool ShowInter(const std::string& placement, int filter = 0);
  bool IsInterstitialReady(const std::string& placement) const;
  bool IsRewardedAvailable(const std::string& place) const;
  // The result arrives one frame after the video closed: whether it rewarded. Replaces earlier callbacks.
  void ShowRewardedVideo(const std::string& place, Action<bool> onResult, Action<> onClose = {});
  bool ShowInterOrRate(const std::string& placement, int filter = 0);
  bool ShowRate(int delay);
  bool IsAdShown() const;
  bool ShowCrossPromo();
  void SetBannerNormalizedRect(const Rect& rect);
  static void SetLevelAttempt(int count);
  void ShowMaxMediationDebugger();
  void SetAdsEnabled(bool value, const std::string& reason);
  AdsManager* GetAdsManager() const { return m_adsManager.get(); }

  bool InterVisible() const { return m_interVisible; }
  void SetInterVisible() { m_interVisible = true; }
  bool IsInterReady() const { return m_isInterReady; }
  bool IsRewardedReady() const { return m_isRewardedReady; }
  bool IsRewardedVisible() const { return m_isRewardedVisible; }
  bool IsBannerVisible() const { return m_isBannerVisible; }
  int LastBannerVerticalOffset() const { return m_lastBannerVerticalOffset; }
  bool IsNeedGotReward() const { return m_isNeedGotReward; }

  Event<bool> OrrinFocusChanged;
  Event<> OnVideoAvailabilityChanged;  // Before the facade handles a rewarded state.
  Event<AdState> OnInterStateChange;   // After the facade handled an interstitial state.

  // ---- Session, focus and screens.
  // Only once consent has finished; the name is passed again on every resume.
  void SetActiveScreen(const std::string& screen);
  const std::string& LastScreen() const { return m_lastScreen; }

  // ---- Other operations.
  void UpdateSoundState();
  int GetBookLaunchDateInt();
  DateTime GetBookLaunchDate();
  std::string GetTUID() const;
  // Passes a Java failure on to the caller.
  static void SetCrashlyticsCustomKey(const std::string& key, const std::string& value);
  std::optional<std::string> GetAnyABTestGroup(ABTests test);
  void SetAnyABTestGroup(ABTests test, const std::string& group);
  void SendNativeEvent(const std::string& eventName);
  bool IsConfigLoaded();
  void InitAdsModule();
  int CheckPlacement(const std::string& placement, int filter);
  void ChancelNotification();
  static bool IsNeedLog() { return false; }
  const std::vector<ABTests>& ActiveAbtests() const { return m_activeAbtests; }
  std::map<ABTests, std::optional<std::string>>& Abgroups() { return m_abgroups; }
  TernUtils* GetTernUtils() const { return m_utils.get(); }
  TernAppController* AppController() const { return m_ternAppController; }
  TernZendesk* Zendesk() const { return m_ternZendesk.get(); }
  void InitializeZendesk(TernAbController* abController);

  // The session states as the app controller reports them; public for the tests that stand in for it.
  void OnSessionStateChanged(TernSessionState state);
  void OnInterstitialStateChanged(AdState state);
  void OnRewardedStateChanged(AdState state);

  ~CorvaLunePluginWrapper() override;

 protected:
  void OnCreate() override;
  void OnPause(bool paused) override;

 private:
  void VisitConfigObject(std::string_view key, const std::function<void(const Json&)>& read) const;
  bool IsAdsModuleReady() const;
  void AdsManagerOnInitialized();
  Task<> ReportRewardedClosed();

  std::shared_ptr<AdsManager> m_adsManager;
  std::shared_ptr<TernUtils> m_utils;
  std::shared_ptr<TernConfig> m_ternConfig;
  std::shared_ptr<TernZendesk> m_ternZendesk;
  TernAppController* m_ternAppController = nullptr;  // The SDK's one controller, which lives as long as the process.
  bool m_isNeedGotReward = false;
  std::string m_lastScreen;
  std::atomic<int> m_lastSessionState = -1;
  std::optional<bool> m_adsEnabled;
  Action<bool> m_rewardedCallback;
  Action<> m_rewardedCloseCallback;  // Kept, never called.
  bool m_interVisible = false;
  bool m_isInterReady = false;
  bool m_isRewardedReady = false;
  bool m_isRewardedVisible = false;
  bool m_isBannerVisible = false;
  int m_lastBannerVerticalOffset = 0;
  std::vector<ABTests> m_activeAbtests;
  std::map<ABTests, std::optional<std::string>> m_abgroups;
};

}  // namespace dotloom
