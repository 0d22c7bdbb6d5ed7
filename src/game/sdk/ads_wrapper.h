// The advert rules: when the banner, interstitials and rewarded videos may show.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/event.h"

namespace dotloom {

class ImageInfo;

enum class RewardedRequestStatus : int32_t { success, waiting, rewardedNotLoaded, failedNoConnection, failed };
DOTLOOM_ENUM_NAMES(RewardedRequestStatus, success, waiting, rewardedNotLoaded, failedNoConnection, failed)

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
  // ---- Rewarded videos
  bool IsVideoAvailable(std::string_view place) const {
    // PENDING: ask the ads module whether a video is loaded for the place.
    return false;
  }
  // The handler hears whether the video rewarded.
  void ShowVideo(std::string_view place, Action<bool> handler, Action<> closeHandler) {
    // PENDING: show the video through the facade.
    if (handler) handler(false);
  }
  void TryStartRewardedVideo(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                             Action<> closeAction, std::string place, bool showEvent) {
    // PENDING: wait up to 7 s for a video, then show it.
    if (action) action(RewardedRequestStatus::rewardedNotLoaded);
  }
  void BreakWaitingRewarded() {
    // PENDING: stop the wait for a video.
  }
  bool IsWaitingRewarded() const {
    // PENDING: whether a wait for a video runs.
    return false;
  }
  bool GamescreenInterEnable() const {
    // PENDING: whether the game screen's interstitial is on.
    return false;
  }
};

}  // namespace dotloom
