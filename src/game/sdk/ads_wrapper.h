// The game's advert rules: when the bottom banner shows, whether an interstitial may show now and under which
// placement, whether the end of a picture brings an interstitial or the rate-us prompt, and how a rewarded video is
// asked for, waited for and reported. It owns no advert: the facade's ads module does.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "base/event.h"
#include "base/json.h"
#include "engine/scene/component.h"
#include "game/sdk/rate_us/rate_us_analytics.h"

namespace dotloom {

class ImageInfo;
enum class AdState : int32_t;

enum class InterstitialPlacementType : int32_t {
  GameScreenProgress,
  GameScreenProgressNotReady,
  GameScreenCell,
  GameScreenCellNotReady,
  GameScreenColor,
  GameScreenExit,
  Preview,
  TabChange,
  EndLevel,
};

namespace InterstitialPlacementData {
// std::out_of_range for a value outside the table.
std::string GetPlacementNameByType(InterstitialPlacementType type);
}  // namespace InterstitialPlacementData

enum class ResponseResult : int32_t { None, Inter, CustomRate, NativeRate };
enum class RewardedRequestStatus : int32_t { success, waiting, rewardedNotLoaded, failedNoConnection, failed };
DOTLOOM_ENUM_NAMES(RewardedRequestStatus, success, waiting, rewardedNotLoaded, failedNoConnection, failed)

// The least seconds between two in-game interstitials, by the picture's difficulty group.
struct InterConfig {
  int32_t SuperEasy = 0;
  int32_t Easy = 0;
  int32_t Image3D = 0;
  int32_t Medium = 0;
  int32_t Hard = 0;
  int32_t FullScreen = 0;

  static InterConfig Default();
  // Members absent from the object stay 0; nothing when the text is not an object.
  static std::optional<InterConfig> FromJsonText(std::string_view text);
  // std::out_of_range naming "group" for a name outside the six.
  int32_t GetDelay(std::string_view group) const;
};

class AdsWrapper : public Component {
 public:
  static constexpr char kGameScreenPlace[] = "gameScreen";
  static constexpr char kMenuScreenPlace[] = "menuScreen";

  // Made on first use, on a node of its own that outlives every scene.
  static AdsWrapper& Instance();
  static bool Exists();

  Event<> OnBannerEnableChanged;

  // ---- Banner
  void Init();
  void UpdateBannerState();
  void UpdateBannerStateDelay();
  void ShowBanner(std::string_view place);
  void HideBanner(std::string_view place);
  void OnWorkbookUnload();
  static void OpenedWindowsCountChangedHandler();
  bool InterVisible() const;
  bool FullScreenAdVisible() const;

  // ---- Interstitials
  bool ShowInter(InterstitialPlacementType placementType, bool isNeedResetDelays);
  bool IsInterstitialReady(InterstitialPlacementType placementType) const;
  bool ShowInterOnProgress(std::string_view group, InterstitialPlacementType placementType);
  bool IsReadyToShowInterOnProgress(std::string_view group);
  bool IsInterCanShow();
  bool IsInterCorrectTiming(std::string_view group);
  void SetLastInterDelay();
  void OnInterStateChange(AdState state);
  void ShowInterOrRate(InterstitialPlacementType placementType, RateUsAnalytics::Placement placement_rate,
                       bool checkSurvey, Action<ResponseResult> showResult);
  bool GamescreenInterEnable() const;
  bool IsGameProgressInterZoomAnimationEnable() const;

  // ---- Rewarded videos
  bool IsVideoAvailable(std::string_view place) const;
  // The handler hears whether the video rewarded.
  void ShowVideo(std::string_view place, Action<bool> handler, Action<> closeHandler);
  void TryStartRewardedVideo(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                             Action<> closeAction, std::string place, bool showEvent);
  void ShowRewardedVideo(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                         Action<> closeAction, std::string place, bool showEvent);
  void RewardedNotAvailibleAfterWaiting(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                                        std::string place, bool showEvent);
  void BreakWaitingRewarded();
  Task<> WaitForRateUs(Action<> action);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;

 private:
  Task<> WaitWindowManager();
  Task<> DelayedBannerState();
  void ShowRewardedVideoAfterWaiting(std::shared_ptr<ImageInfo> imageInfo, Action<RewardedRequestStatus> action,
                                     Action<> closeAction, std::string place, bool showEvent);
  Task<> WaitVideoAvalible(Action<RewardedRequestStatus> statusAction, std::string place,
                           std::function<void(bool)> finishHandler);
  void LoadDelays();
  static std::string PlaceOfScene(const std::string& sceneName);
  bool IsAdsModuleReady() const;

  Routine m_bannerRoutine;
  Routine m_rewardedWaitinsRoutine;
  float m_interstitialDelay = 0;
  DateTime m_lastRewardedTime = DateTime::Min();
  DateTime m_lastinterTime;
  std::optional<InterConfig> jsonObject;
  bool m_initialized = false;
};

}  // namespace dotloom
