// The SDK's ads module: the bottom banner, interstitials, rewarded videos and the maker's cross-promotion, each kind
// switched on and off, with the native plug-in's state messages turned into events on the main thread.
#pragma once

#include <string>

#include "base/enum_names.h"
#include "base/event.h"
#include "base/math.h"

namespace dotloom {

enum class AdState : int32_t { noads, showing, shown, cached, clicked, completed, closed, idle };
DOTLOOM_ENUM_NAMES(AdState, noads, showing, shown, cached, clicked, completed, closed, idle)
enum class TernBannerPosition : int32_t { top, bottom };
DOTLOOM_ENUM_NAMES(TernBannerPosition, top, bottom)

class AdsManager : public Object {
 public:
  static constexpr char kTag[] = "[ads]";

  void Initialize(bool isLog) {
    // PENDING: choose the provider by the plug-in core's version and start it; raise Initialized once it reports.
  }
  bool IsInitialized() const { return m_isInitialized; }

  void ShowBanner(TernBannerPosition position, const std::string& placement, int verticalOffset) {
    // PENDING: the provider's banner at the position and offset.
  }
  void HideBanner() {
    // PENDING: the provider hides its banner.
  }
  bool IsInterstitialReady(const std::string& placement) {
    // PENDING: the provider's answer.
    return false;
  }
  bool ShowInterstitial(const std::string& placement) {
    // PENDING: the provider shows one.
    return false;
  }
  bool IsRewardedReady(const std::string& placement) {
    // PENDING: the provider's answer.
    return false;
  }
  bool ShowRewardedVideo(const std::string& placement) {
    // PENDING: the provider shows one.
    return false;
  }
  bool ShowCrossPromo() {
    // PENDING: the provider's cross-promotion.
    return false;
  }
  void SetBannerNormalizedRect(Rect rect, bool force) {
    // PENDING: the provider's banner rectangle.
  }
  void SetLevelAttempt(int count) {
    // PENDING: the provider's level attempt.
  }
  void ShowMaxMediationDebugger() {
    // PENDING: the provider's mediation debugger.
  }
  void SetCrossPromoEnable(bool value) {
    // PENDING: the provider's switch.
  }
  void SetBannerEnable(bool value) {
    // PENDING: the provider's switch.
  }
  void SetInterstitialEnable(bool value) {
    // PENDING: the provider's switch.
  }
  void SetRewardedEnable(bool value) {
    // PENDING: the provider's switch.
  }
  bool IsInterstitialShown() const { return m_isInterstitialShown; }
  bool IsRewardedShown() const { return m_isRewardedShown; }

  Event<AdState> InterstitialStateChanged;
  Event<AdState> RewardedStateChanged;
  Event<> Initialized;

 private:
  bool m_isInterstitialShown = false;
  bool m_isRewardedShown = false;
  bool m_isInitialized = false;
};

}  // namespace dotloom
