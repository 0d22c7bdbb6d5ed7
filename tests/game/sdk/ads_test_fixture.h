// The facade with its ads module started against a native side that the test plays: it says which adverts are cached,
// records what was shown, and sends the state messages the plug-in would. The wall clock moves with the frames.
#pragma once

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "facade_fixture.h"
#include "game/sdk/ads_manager.h"
#include "game/sdk/ads_wrapper.h"

namespace dotloom {

class AdsTest : public FacadeTest {
 protected:
  static constexpr char kCrossPromo[] = "com.corvalune.crosspromo.orrin.CrossPromoPlugin";
  static constexpr char kAppWrapper[] = "com.my.CorvaLuneWrapper";
  static constexpr char kDialogs[] = "com.helpers.DialogPlugin";
  static constexpr char kAnalytics[] = "com.corvalune.analytics.orrin.AnalyticsPlugin";

  AdsTest() {
    AnswerSilently(kAds, {"EnableBanner", "DisableBanner", "EnableInterstitial", "DisableInterstitial",
                          "EnableRewarded", "DisableRewarded", "HideBanner"});
    AnswerSilently(kCrossPromo, {"CrossPromoInit"});
    Answer(kAppWrapper, "SendAnalyticEvent", [](const std::string&, const std::string&) {});
    Answer(kAnalytics, "AnalyticsSendEvent", [](const std::string&, const std::string&) {});
    Answer(kAds, "IsInterstitialReady", [this](const std::string&) { return interCached; });
    Answer(kAds, "IsRewardedCached", [this](const std::string&) { return videoCached; });
    Answer(kAds, "ShowInterstitial", [this](const std::string& placement) {
      interstitials.push_back(placement);
      return interCached;
    });
    Answer(kAds, "ShowRewarded", [this](const std::string& placement) {
      videos.push_back(placement);
      return videoCached && acceptsVideo;
    });
    Answer(kAds, "ShowBanner", [this](const std::string& placement, const std::string& position, int offset) {
      banners.push_back(offset);
    });
    Answer(kAds, "GetLastAnrTimeInterval", [] { return int64_t{-1}; });
    Answer(kAds, "GetLastCrashTimeInterval", [] { return int64_t{-1}; });
    Answer(kDialogs, "ShowOneButtonDialog",
           [this](const std::string& title, const std::string& message, const std::string& button) {
             dialogs.push_back(message);
           });
    Answer(kAppWrapper, "Init", [](const std::string&, bool) {});
    Answer(kAppWrapper, "ClAdsSetSoundMuted", [](bool) {});
  }

  // Starts the facade, its ads module and the advert rules, as start-up does, and lets the module report ready.
  AdsWrapper& StartAds(const std::string& config = "{}") {
    CorvaLunePluginWrapper& facade = StartFacade();
    SendConfig(config);
    facade.InitializeAdsModuleAfterConsent();
    AdsWrapper& ads = AdsWrapper::Instance();
    ads.Init();
    Deliver("TASdkInitialized", "{}");
    Pass(0);
    return ads;
  }

  // Frames of game time, with the wall clock kept in step.
  void Pass(float seconds) {
    const int frames = std::max(1, RoundToInt(seconds * Time::kFramesPerSecond));
    for (int frame = 0; frame < frames; ++frame) {
      clock.Advance(TimeSpan::FromSeconds(1.0 / Time::kFramesPerSecond));
      StepFrames();
    }
  }

  static void SendRewardedState(const char* state) {
    Deliver("TARewardedStateChanged", ToJsonText(Json{{"state", state}}));
  }

  ManualClock clock{DateTime(2025, 6, 1, 12)};
  bool interCached = true;
  bool videoCached = false;
  bool acceptsVideo = true;
  std::vector<std::string> interstitials;
  std::vector<std::string> videos;
  std::vector<int> banners;
  std::vector<std::string> dialogs;  // Their messages.
};

}  // namespace dotloom
