/*
 * Decides whether the rate-us prompt may be shown and keeps the counters behind that decision,
 * stored as text in Preferences. Both NeedShowRateUs and RegisterEvent start with
 * GetConfigFromNative, which reads the remote settings and also prepares the failure counter and
 * the three times until which the prompt is blocked. In the counter, entry 0 is the level being
 * played, entry 1 the last one completed, and the rest are earlier levels. NeedShowRateUs does not
 * record a showing; that takes a RegisterEvent call with ShowingRateUs.
 */
#include "game/sdk/rate_us/rate_us_logic_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/preferences.h"
#include "game/sdk/sdk_infrastructure.h"

namespace dotloom {

namespace {

using namespace RateUsConstants;

// Failures of levels are kept for this many earlier levels at most; a remote value beyond gives the default.
constexpr int kMostPrevLevelsCounted = 100;
// The stored success counter is one above the count, so that a missing key means none.
constexpr int kStoredAboveCounter = 1;
// A span this short counts as no event at all.
constexpr double kNoEventSeconds = 0.1;

// The store keeps every value as text; one that does not read as a number gives the default.
int StoredInt(const char* key, int fallback) {
  const std::optional<std::string> text = Preferences::GetString(key);
  if (!text) return fallback;
  if (const std::optional<int> value = ParseNumber<int>(*text)) return *value;
  Log::Warning(std::string("The stored value of ") + key + " is no number: " + *text);
  return fallback;
}

void StoreInt(const char* key, int value) { Preferences::SetString(key, std::to_string(value)); }

// Expects text such as {"Array":[0,2,1]}. One item that is no integer rejects the whole counter,
// rather than shifting the others to the wrong level.
std::optional<std::vector<int>> ReadCounter(const std::string& text) {
  const std::optional<Json> parsed = TryParseJson(text);
  const Json* array = parsed ? FindMember(*parsed, "Array") : nullptr;
  if (!array || !array->is_array()) return std::nullopt;
  std::vector<int> counter;
  for (const Json& item : *array) {
    const std::optional<int> value = JsonAs<int>(item);
    if (!value) return std::nullopt;
    counter.push_back(*value);
  }
  return counter;
}

// A negative number of seconds becomes a zero span, which UpdateConfigAndCrashTime takes as no
// event.
TimeSpan SpanOfSeconds(double seconds) { return seconds < 0 ? TimeSpan() : TimeSpan::FromSeconds(seconds); }

}  // namespace

bool RateUsController::IsLog() { return TLog::IsLog(Tag); }

RateUsLogicController::RateUsLogicController(RateUsSources sources, RateUsConfig defaultConfig)
    : m_sources(std::move(sources)), m_defaultConfig(std::move(defaultConfig)) {
  // An unreadable counter is left empty here, and CreateFailedCounter then makes a new one.
  if (const std::optional<std::string> stored = Preferences::GetString(RateLevelFail)) {
    m_failed.Array = ReadCounter(*stored).value_or(std::vector<int>());
  }
}

// A missing key reads as 1 and gives 0; after three successes the store holds 4.
int RateUsLogicController::SuccessCounter() const {
  return StoredInt(RateShowingCount, kStoredAboveCounter) - kStoredAboveCounter;
}

bool RateUsLogicController::AlreadyRated() const { return StoredInt(RateAlreadyRated, 0) == 1; }

void RateUsLogicController::SetAlreadyRated() { StoreInt(RateAlreadyRated, 1); }

// The place in Impressions of the next showing; once it is past the end, the interval rule takes
// over.
int RateUsLogicController::ActualImpressionIndex() const { return StoredInt(RateActualImpressionIndex, 0); }

// The success count at the last registered showing, from which the interval is measured.
int RateUsLogicController::LastShowSuccess() const { return StoredInt(RateLastShowIndex, 0); }

// Writes a comma after every value: {3, 10} gives "3,10,".
std::string RateUsLogicController::GetStringFromArray(const std::vector<int>& array) {
  std::string text;
  for (const int value : array) text += std::to_string(value) + ",";
  return text;
}

// One part that is no number discards all those read so far, so "5,x,9" gives the default list.
// The result is sorted because the impression index walks through it towards higher counts: "10,3"
// becomes {3, 10}.
std::vector<int> RateUsLogicController::GetArrayFromString(const std::optional<std::string>& text,
                                                           std::vector<int> defaultArray) {
  std::vector<int> result;
  if (IsNullOrEmpty(text)) {
    result = std::move(defaultArray);
  } else {
    for (const std::string& part : Split(*text, ',')) {
      const std::optional<int> value = ParseNumber<int>(part);
      if (!value) {
        result = std::move(defaultArray);
        break;
      }
      result.push_back(*value);
    }
  }
  std::ranges::sort(result);
  return result;
}

RateUsConfig RateUsLogicController::GetConfigFromNative(const RateUsConfig& defaultConfig) {
  RateUsConfig config;
  config.IsEnabled = m_sources.remoteInt(IsEnabled, 1) > 0;
  config.Impressions = GetArrayFromString(
      m_sources.remoteText(Impressions, GetStringFromArray(defaultConfig.Impressions)), defaultConfig.Impressions);
  config.Interval = m_sources.remoteInt(Interval, defaultConfig.Interval);
  config.PrevLevelCounted = m_sources.remoteInt(PrevLevelCounted, defaultConfig.PrevLevelCounted);
  // The value sizes the failure counter, so a negative or huge one must not get through. A remote
  // 250 with a default of 3 gives 3, and the clamp holds the default to the same range.
  if (config.PrevLevelCounted < 0 || config.PrevLevelCounted > kMostPrevLevelsCounted) {
    Log::Warning("The remote " + std::string(PrevLevelCounted) +
                 " is out of range: " + std::to_string(config.PrevLevelCounted));
    config.PrevLevelCounted = std::clamp(defaultConfig.PrevLevelCounted, 0, kMostPrevLevelsCounted);
  }
  config.ActualLevelError = m_sources.remoteInt(ActualLevelError, defaultConfig.ActualLevelError);
  config.PrevLevelError = m_sources.remoteInt(PrevLevelError, defaultConfig.PrevLevelError);
  config.DaysAfterRate = m_sources.remoteInt(DaysAfterRate, defaultConfig.DaysAfterRate);
  config.DaysAfterCrash = m_sources.remoteInt(DaysAfterCrash, defaultConfig.DaysAfterCrash);
  config.DaysAfterAnr = m_sources.remoteInt(DaysAfterAnr, defaultConfig.DaysAfterAnr);
  config.CustomUiForAndroid = m_sources.remoteInt(CustomUi, defaultConfig.CustomUiForAndroid ? 1 : 0) == 1;
  // The counter must be loaded before UpdateParameters, which stores whatever is in memory and
  // would write zeros over the stored counts if the array were still empty.
  CreateFailedCounter(config);
  UpdateConfigAndCrashTime(config);
  UpdateParameters(config);
  return config;
}

void RateUsLogicController::CreateFailedCounter(const RateUsConfig& config) {
  // A counter already in memory wins over the stored one.
  if (!m_failed.Array.empty()) return;
  if (const std::optional<std::string> stored = Preferences::GetString(RateLevelFail)) {
    if (std::optional<std::vector<int>> counter = ReadCounter(*stored)) {
      m_failed.Array = std::move(*counter);
      return;
    }
  }
  // The two extra entries are for the level being played and the last one completed:
  // PrevLevelCounted of 3 gives five entries.
  m_failed.Array.assign(config.PrevLevelCounted + 2, 0);
  StoreFailedCounter();
}

void RateUsLogicController::UpdateConfigAndCrashTime(const RateUsConfig& config) {
  const DateTime now = Clock::Now();
  // Gives the time of the event plus the blocked days: with a crash 2 days ago and 5 days to wait,
  // the block ends 3 days from now. With no event it gives the earliest date, which blocks
  // nothing.
  const auto blockedUntil = [&](TimeSpan since, int days) {
    if (std::abs(since.TotalSeconds()) < kNoEventSeconds) return DateTime::Min();
    return now + TimeSpan::FromDays(days) - since;
  };
  TimeSpan sinceRate;
  // A missing or unreadable time leaves the span at zero, so no earlier showing blocks the prompt.
  if (Preferences::HasKey(RateTimeAfterShowingRate)) {
    const std::optional<int64_t> packed = ParseNumber<int64_t>(Preferences::GetString(RateTimeAfterShowingRate, ""));
    const std::optional<DateTime> shown = packed ? DateTime::FromPacked(*packed) : std::nullopt;
    if (shown) sinceRate = now - *shown;
  }
  m_rateAfterAnr = blockedUntil(SpanOfSeconds(m_sources.secondsFromLastAnr()), config.DaysAfterAnr);
  m_rateAfterCrash = blockedUntil(SpanOfSeconds(m_sources.secondsFromLastCrash()), config.DaysAfterCrash);
  m_rateAfterRate = blockedUntil(sinceRate, config.DaysAfterRate);
}

void RateUsLogicController::UpdateParameters(const RateUsConfig& config) {
  const size_t size = config.PrevLevelCounted + 2;
  // Shrinking drops the oldest levels and growing adds zeros after them: [2,1,0,4] cut to three
  // entries is [2,1,0].
  if (m_failed.Array.size() != size) m_failed.Array.resize(size, 0);
  StoreFailedCounter();
}

void RateUsLogicController::StoreFailedCounter() {
  Preferences::SetString(RateLevelFail, ToJsonText(Json{{"Array", m_failed.Array}}));
}

// Zero or fewer days switches the block off, whatever the time is.
bool RateUsLogicController::IsBlocked(int days, DateTime until) const { return days > 0 && Clock::Now() < until; }

RateUsLogicController::RateUsResponse RateUsLogicController::NeedShowRateUs() {
  m_lastFailedReasons.clear();
  RateUsResponse response{GetConfigFromNative(m_defaultConfig), false};
  const RateUsConfig& config = response.Config;
  // Returns false with no reasons. The same happens further down when just the success count is
  // too low, so an empty list does not mean the prompt may be shown.
  if (!config.IsEnabled || AlreadyRated()) return response;

  if (IsBlocked(config.DaysAfterAnr, m_rateAfterAnr)) m_lastFailedReasons.push_back(RateFailedReason::anr);
  if (IsBlocked(config.DaysAfterCrash, m_rateAfterCrash)) m_lastFailedReasons.push_back(RateFailedReason::crash);
  if (IsBlocked(config.DaysAfterRate, m_rateAfterRate)) {
    m_lastFailedReasons.push_back(RateFailedReason::days_after_rate);
  }
  const std::vector<int>& counter = m_failed.Array;
  // The setting is the highest number of failures still allowed: with 2, a level completed after
  // two failures passes and one after three does not. A negative setting turns the test off.
  if (config.ActualLevelError >= 0 && counter.size() > 1 && config.ActualLevelError < counter[1]) {
    m_lastFailedReasons.push_back(RateFailedReason::level_failed);
  }
  int earlierFailures = 0;
  // Starts at 2 to leave out the current and the last completed level: [0,1,2,0,3] adds up to 5,
  // which a limit of 4 refuses.
  for (size_t i = 2; i < counter.size(); ++i) earlierFailures += counter[i];
  if (config.PrevLevelError >= 0 && config.PrevLevelError < earlierFailures) {
    m_lastFailedReasons.push_back(RateFailedReason::previous_level_failed);
  }
  if (!m_lastFailedReasons.empty()) return response;

  const int index = ActualImpressionIndex();
  m_useInterval = index < 0 || index >= static_cast<int>(config.Impressions.size());
  // With impressions {3, 10} and index 1, the prompt is due from 10 successes. At index 2 the list
  // is used up, and with an interval of 5 and a last showing at 10 it is due from 15.
  response.Result = m_useInterval ? SuccessCounter() - LastShowSuccess() >= config.Interval
                                  : SuccessCounter() >= config.Impressions[index];
  return response;
}

void RateUsLogicController::RegisterEvent(RateEventType eventType) {
  // Called as much for its effects as for the settings: it gives the counter its right size before
  // the event changes it.
  const RateUsConfig config = GetConfigFromNative(m_defaultConfig);
  std::vector<int>& counter = m_failed.Array;
  switch (eventType) {
    case RateEventType::Success:
      // Adds one for this success and one for the stored offset: a count of 4 is stored as 6.
      StoreInt(RateShowingCount, SuccessCounter() + 1 + kStoredAboveCounter);
      if (counter.empty()) return;
      // Runs from the end so that each value is copied before it is overwritten: [2,1,0,4] becomes
      // [0,2,1,0], and the oldest level drops out.
      for (size_t i = counter.size() - 1; i >= 1; --i) counter[i] = counter[i - 1];
      counter[0] = 0;
      StoreFailedCounter();
      return;
    case RateEventType::Failure:
      if (counter.empty()) return;
      ++counter[0];
      StoreFailedCounter();
      return;
    case RateEventType::ShowingRateUs: {
      const int index = ActualImpressionIndex();
      if (index >= 0 && index < static_cast<int>(config.Impressions.size())) {
        // Repeats the test of NeedShowRateUs, so a showing that was not yet due leaves the index,
        // the last count and the time unchanged.
        if (SuccessCounter() < config.Impressions[index]) return;
        StoreInt(RateLastShowIndex, SuccessCounter());
        SaveLastRateShowingTime(config);
        StoreInt(RateActualImpressionIndex, index + 1);
      } else {
        // The index stays past the end of the list, so each later showing is measured by the
        // interval from the last one.
        if (SuccessCounter() - LastShowSuccess() < config.Interval) return;
        StoreInt(RateLastShowIndex, SuccessCounter());
        SaveLastRateShowingTime(config);
      }
      return;
    }
    // Records just the time, so the days after a showing still count while the impression index
    // and the last success count stay put.
    case RateEventType::ShowingRateUsWithoutModule: SaveLastRateShowingTime(config); return;
  }
  // Each case above returns, so this is reached only by a value outside the enumeration.
  throw std::out_of_range("eventType");
}

void RateUsLogicController::SaveLastRateShowingTime(const RateUsConfig& config) {
  const DateTime now = Clock::Now();
  // Blocks the prompt at once, without waiting for the next reading of the settings. The store
  // gets the time of the showing and not the end of the block, so a later change of DaysAfterRate
  // also applies to this showing.
  m_rateAfterRate = now + TimeSpan::FromDays(config.DaysAfterRate);
  Preferences::SetString(RateTimeAfterShowingRate, std::to_string(now.WithKind(DateTimeKind::Local).ToPacked()));
}

}  // namespace dotloom
