// The SDK test world with the calls that start the facade answered, as a phone that has nothing to say would.
#pragma once

#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "sdk_fixture.h"

namespace dotloom {

// Base for tests that start the facade. The answers have to be registered before the start, which
// is why the constructor does it; a test can add more before calling StartFacade.
class FacadeTest : public SdkTest {
 protected:
  static constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";
  static constexpr char kLifecycle[] = "com.corvalune.lifecycle.orrin.LifecyclePlugin";
  static constexpr char kConfig[] = "com.corvalune.config.orrin.ConfigPlugin";
  static constexpr char kAb[] = "com.corvalune.abtest.orrin.AbTestPlugin";
  static constexpr char kRate[] = "com.corvalune.rate.orrin.RateDialogPlugin";
  static constexpr char kAds[] = "com.corvalune.ads.orrin.AdsPlugin";

  FacadeTest() {
    AnswerSilently(kConsent, {"ConsentInit", "SubscribeOnConsentChanges", "SubscribeOnDeleteUserData",
                              "SubscribeOnEPrivacyChange", "DeleteUserDataFinished"});
    AnswerSilently(kLifecycle, {"LifecycleInit"});
    AnswerSilently(kConfig, {"ConfigInit"});
    AnswerSilently(kAb, {"AbTestInit"});
    AnswerSilently(kRate, {"RateInit"});
    Answer(kAds, "SetAppScreen", [this](const std::string& screen) { screens.push_back(screen); });
    Answer(kAds, "AdsInit", [](const std::string&) {});
    // The native side declines to show a video itself, so tests report its states by hand.
    Answer(kAds, "ShowRewarded", [](const std::string&) { return false; });
  }

  // The facade is a shared instance, not owned by the test, and each call here initialises it
  // again.
  CorvaLunePluginWrapper& StartFacade() {
    CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
    facade.Initialize();
    return facade;
  }
  // A configuration message whose inner text is `config`.
  static void SendConfig(const std::string& config) {
    // The configuration travels as a string inside the message, so {"a":5} is escaped within
    // "config". That also lets a test send text that is not JSON.
    Deliver("TConfigReceived", ToJsonText(Json{{"config", config}}));
  }

  // Screen names in the order the ads module received them, repeats included.
  std::vector<std::string> screens;
};

}  // namespace dotloom
