// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

#include <string_view>

namespace dotloom {

class AdsWrapper {
 public:
  static AdsWrapper& Instance() {
    static AdsWrapper instance;
    return instance;
  }
  void Init() {
    // PENDING: start the advert rules.
  }
  // Shows or hides the banner to match the scene, the tutorials, the open windows and the adverts on screen.
  void UpdateBannerState() {
    // PENDING: decide the banner.
  }
  // The number of open windows changed, so the banner is decided again.
  static void OpenedWindowsCountChangedHandler() {
    // PENDING: UpdateBannerState.
  }
  void HideBanner(std::string_view place) {
    // PENDING: hide the banner.
  }
  void ShowBanner(std::string_view place) {
    // PENDING: show the banner.
  }
  // The time of the last interstitial becomes now, which restarts the spacing between interstitials.
  void SetLastInterDelay() {
    // PENDING: restart the interstitial spacing.
  }
  bool GamescreenInterEnable() const {
    // PENDING: whether the game screen's interstitial is on.
    return false;
  }
};

}  // namespace dotloom
