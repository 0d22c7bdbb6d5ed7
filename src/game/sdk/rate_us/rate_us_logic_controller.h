// When to ask the player to rate the game: after given numbers of finished pictures, then every so many, but not for
// some days after a showing, a freeze or a crash, and never once the player said yes. Its counters persist.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum_names.h"

namespace dotloom {

// The built-in configuration, which remote values replace one by one.
struct RateUsConfig {
  bool IsEnabled = true;
  std::vector<int> Impressions;
  int Interval = 0;
  int PrevLevelCounted = 0;
  int ActualLevelError = 0;
  int PrevLevelError = 0;
  int DaysAfterRate = 0;
  int DaysAfterCrash = 0;
  int DaysAfterAnr = 0;
  bool CustomUiForAndroid = true;
};

enum class RateFailedReason { level_failed, previous_level_failed, days_after_rate, crash, anr };
DOTLOOM_ENUM_NAMES(RateFailedReason, level_failed, previous_level_failed, days_after_rate, crash, anr)

enum class RateEventType { Success, Failure, ShowingRateUs, ShowingRateUsWithoutModule };

// The keys of the module.
namespace RateUsConstants {
inline constexpr char IsEnabled[] = "rate_us_enabled";
inline constexpr char Impressions[] = "rate_us_impression";
inline constexpr char Interval[] = "rate_us_interval";
inline constexpr char PrevLevelCounted[] = "rate_us_prev_level_counted";
inline constexpr char ActualLevelError[] = "rate_us_actual_level_error";
inline constexpr char PrevLevelError[] = "rate_us_prev_level_error";
inline constexpr char DaysAfterRate[] = "rate_us_days_after_rate";
inline constexpr char DaysAfterCrash[] = "rate_us_days_after_crash";
inline constexpr char DaysAfterAnr[] = "rate_us_days_after_anr";
inline constexpr char CustomUi[] = "rate_us_custom_ui";
inline constexpr char RateUsWindowScreenId[] = "rate_us";
inline constexpr char RateShowingCount[] = "rate_showing_count";
inline constexpr char RateActualImpressionIndex[] = "rate_actual_impression_index";
inline constexpr char RateLastShowIndex[] = "rate_last_show_Index";
inline constexpr char RateLevelFail[] = "rate_actual_level_fail_array";
inline constexpr char RateTimeAfterShowingRate[] = "rate_time";
inline constexpr char RateAlreadyRated[] = "rate_already_rated";
inline constexpr char ModuleVersion[] = "1.3.4";
}  // namespace RateUsConstants

// The remote values, the freeze and crash times, and the store of counters, which keeps every value as text.
struct RateUsSources {
  std::function<int(std::string_view key, int defaultValue)> remoteInt;
  std::function<std::optional<std::string>(std::string_view key, std::optional<std::string> defaultValue)> remoteText;
  // Seconds since the last freeze or crash; -1 when there was none.
  std::function<double()> secondsFromLastAnr;
  std::function<double()> secondsFromLastCrash;
};

// The module's log tag; it logs when the SDK logger has the tag switched on.
struct RateUsController {
  static constexpr char Tag[] = "[RateOrrinModule]";
  static bool IsLog();
};

class RateUsLogicController {
 public:
  struct RateUsResponse {
    RateUsConfig Config;
    bool Result = false;
  };
  struct FailedCounter {
    std::vector<int> Array;
  };

  RateUsLogicController(RateUsSources sources, RateUsConfig defaultConfig);

  // Changes no stored value but the size of the failure counter.
  RateUsResponse NeedShowRateUs();
  void RegisterEvent(RateEventType eventType);
  const std::vector<RateFailedReason>& LastFailedReasons() const { return m_lastFailedReasons; }

  RateUsConfig GetConfigFromNative(const RateUsConfig& defaultConfig);
  // "3,10," for 3 and 10.
  static std::string GetStringFromArray(const std::vector<int>& array);
  // Sorted; the default for an empty text or any part that is no number, an empty one included.
  static std::vector<int> GetArrayFromString(const std::optional<std::string>& text, std::vector<int> defaultArray);

  int SuccessCounter() const;
  bool AlreadyRated() const;
  void SetAlreadyRated();
  int ActualImpressionIndex() const;
  int LastShowSuccess() const;
  const FailedCounter& Failed() const { return m_failed; }

 private:
  void CreateFailedCounter(const RateUsConfig& config);
  void UpdateConfigAndCrashTime(const RateUsConfig& config);
  void UpdateParameters(const RateUsConfig& config);
  void SaveLastRateShowingTime(const RateUsConfig& config);
  void StoreFailedCounter();
  bool IsBlocked(int days, DateTime until) const;

  RateUsSources m_sources;
  RateUsConfig m_defaultConfig;
  std::vector<RateFailedReason> m_lastFailedReasons;
  FailedCounter m_failed;
  bool m_useInterval = false;
  DateTime m_rateAfterCrash;
  DateTime m_rateAfterAnr;
  DateTime m_rateAfterRate;
};

}  // namespace dotloom
