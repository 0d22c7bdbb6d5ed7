// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

namespace dotloom {

class AdsWrapper {
 public:
  // The number of open windows changed, so the banner is decided again.
  static void OpenedWindowsCountChangedHandler() {
    // PENDING: UpdateBannerState.
  }
};

}  // namespace dotloom
