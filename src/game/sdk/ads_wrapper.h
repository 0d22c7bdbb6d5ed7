// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

#include <string>

namespace dotloom {

class AdsWrapper {
 public:
  static AdsWrapper& Instance() {
    static AdsWrapper instance;
    return instance;
  }
  // Shows or hides the banner to match the scene, the tutorials, the open windows and the adverts on screen.
  void UpdateBannerState() {
    // PENDING: decide the banner.
  }
  // Stops a pending banner routine and hides the banner when it is visible and the advert module is initialised.
  void HideBanner(const std::string& place) {
    // PENDING: hide the banner for the place.
  }
  // The number of open windows changed, so the banner is decided again.
  static void OpenedWindowsCountChangedHandler() {
    // PENDING: UpdateBannerState.
  }
};

}  // namespace dotloom
