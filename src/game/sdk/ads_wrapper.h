// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

#include <string_view>

namespace dotloom {

class AdsWrapper {
 public:
  static AdsWrapper* Instance() {
    // PENDING: null until Init.
    static AdsWrapper instance;
    return &instance;
  }
  static void Init() {
    // PENDING: start the advert rules.
  }
  // The number of open windows changed, so the banner is decided again.
  static void OpenedWindowsCountChangedHandler() {
    // PENDING: UpdateBannerState.
  }
  static void UpdateBannerState() {
    // PENDING: show or hide the banner for the current screen.
  }
  static void HideBanner(std::string_view place) {
    // PENDING: hide the banner.
  }
  static void ShowBanner(std::string_view place) {
    // PENDING: show the banner.
  }
  static bool GamescreenInterEnable() {
    // PENDING: whether the game screen's interstitial is on.
    return false;
  }
};

}  // namespace dotloom
