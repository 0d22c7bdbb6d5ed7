// The game's one door to the SDK modules.
#pragma once

#include <optional>
#include <string>

#include "base/event.h"

namespace dotloom {

enum class AdState { noads, showing, shown, cached, clicked, completed, closed, idle };

class CorvaLunePluginWrapper {
 public:
  static void SetLevelAttempt(int count) {
    // PENDING: hand the count to the advert module.
  }

  static void Initialize() {
    // PENDING: register the consent callback, create the remote configuration and the app controller, whose new
    // sessions go to MainManager::OnSessionChanged.
  }
  static void InitializeAdsModuleAfterConsent() {
    // PENDING: create and initialise the advert module.
  }
  // The interstitial's state, as an AdState.
  static inline Event<AdState> OnInterStateChange;
  // Null when the configuration has no such text.
  static std::optional<std::string> GetGamescreenInterDelay() {
    // PENDING: the remote value "gamescreen_inter_delay".
    return std::string();
  }
  static void ShowCrossPromo() {
    // PENDING: show the SDK's cross promotion.
  }
  static bool InterVisible() {
    // PENDING: whether an interstitial is on screen.
    return false;
  }
  static bool IsRewardedVisible() {
    // PENDING: whether a rewarded video is on screen.
    return false;
  }
};

}  // namespace dotloom
