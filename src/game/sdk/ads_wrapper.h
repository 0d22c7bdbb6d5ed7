// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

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
  // The number of open windows changed, so the banner is decided again.
  static void OpenedWindowsCountChangedHandler() {
    // PENDING: UpdateBannerState.
  }
};

}  // namespace dotloom
