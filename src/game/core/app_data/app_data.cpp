/*
 * Starts the app data store and answers questions that take more than one stored value. Init loads
 * the settings file, notes whether the version is new and then migrates, in that order; Reset
 * clears the run's state so that Init can do its work again. The hooks follow up on a change of a
 * stored value, for example by copying it to the settings file or raising an event. The date
 * functions put a fallback date in place of a failed parse.
 */
#include "game/core/app_data/app_data.h"

#include <algorithm>
#include <cmath>

#include "base/clock.h"
#include "base/random.h"
#include "base/strings.h"
#include "game/core/app_data/migration.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_data/settings_file.h"
#include "game/liveops/event_manager.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom::AppData {
namespace {

namespace Prefs = PlayerPrefsWrapper;

constexpr StoredBool kMemoryTool{"isEnableMemoryTool"};
constexpr StoredText kMultiplayerId{"multiplayerStaticId"};
constexpr StoredFloat kLastSupportOpen{"lastSupportOpenDateTime"};

struct RunState {
  bool inited = false;
  bool isNewVersion = false;
  // Empty until SavedUpdateTo5_2 is first asked.
  std::optional<bool> updateTo5_2;
} g_run;

DateTime OrFallback(std::optional<DateTime> date, bool earliest) {
  return date ? *date : earliest ? DateTime::Min() : Clock::Now();
}

}  // namespace

void Init() {
  // The flag is set before the loading starts, so a nested call of Init returns at once.
  if (std::exchange(g_run.inited, true)) return;
  LoadLocal();
  // Must be read before Migrate, which stores the running version as the last one; after that the
  // answer would be false.
  g_run.isNewVersion = IsVersionNew();
  Migrate();
}

bool Inited() { return g_run.inited; }
bool IsFirstLaunchInNewVersion() { return g_run.isNewVersion; }

void Reset() {
  g_run = {};
  LocalSettings() = {};  // Its form too: a table read back as the old version's is not the next run's.
  ForgetCachedValues();
}

Event<>& ChangePopupState() {
  // Lives outside RunState, so listeners stay subscribed through a Reset.
  static Event<> event;
  return event;
}

Event<>& UnlockedImagesChanged() {
  static Event<> event;
  return event;
}

Event<bool>& EnableMemoryToolChanged() {
  static Event<bool> event;
  return event;
}

void Hooks::Mirror(const char* key) { SaveLocal(key, Prefs::GetString(key)); }
void Hooks::MirrorInt(const char* key) { SaveLocal(key, std::to_string(Prefs::GetInt(key))); }
void Hooks::AnnounceUnlockedImages(const char*) { UnlockedImagesChanged().Raise(); }
void Hooks::SendLevelAttempt(const char* key) { CorvaLunePluginWrapper::SetLevelAttempt(Prefs::GetInt(key)); }
void Hooks::Flush(const char*) { Prefs::Flush(); }
void Hooks::DeleteIfEmpty(const char* key) { WriteOrDeleteStringPref(key, Prefs::FindString(key)); }

void Hooks::MirrorFilter(const char* key) {
  Mirror(key);
  ChangePopupState().Raise();
}

void Hooks::DeleteIfEmptyAndFlush(const char* key) {
  DeleteIfEmpty(key);
  Prefs::Flush();
}

bool IsUnseenBonuses() {
  const size_t opened = OpenedBonuses.Get().size();
  // Compares the sizes alone: 3 opened and 2 seen gives true, 3 and 3 gives false whatever the
  // names are.
  return opened != 0 && opened != SeeCurrentPromoBanner.Get().size();
}

bool IsAllEvent() {
  const auto event = EventManager::Instance().GetEventInfo();
  if (!event) return false;
  const auto seen = Prefs::GetStringSet(SeeCurrentPromoBanner.key);
  const auto isSeenOrReward = [&](const std::string& pack) {
    // Packs are stored with a leading #, as in #flowers_rewards, and the event names its reward
    // without one.
    return seen.contains(pack) || Trim(pack, "#") == event->RewardPack;
  };
  // With no opened packs the answer is true, as all_of gives for an empty range.
  return std::ranges::all_of(OpenedBonuses.Get(), isSeenOrReward);
}

void SetEnableMemoryTool(bool enable) {
  kMemoryTool.Set(enable);
  EnableMemoryToolChanged().Raise(enable);
}

bool SavedUpdateTo5_2() {
  // A later write to the marker does not show here until Reset empties this copy.
  if (!g_run.updateTo5_2) g_run.updateTo5_2 = UpdateTo5_2.Get();
  return *g_run.updateTo5_2;
}

std::string MultiplayerStaticId() {
  constexpr int kSuffixes = 100;
  if (auto stored = kMultiplayerId.Get()) return *stored;
  // The time down to the second, then a number without padding: 7 adds one digit, 42 adds two.
  // Nothing is stored here.
  return Clock::Now().ToString("yyyyMMddHHmmss") + std::to_string(Random::Range(0, kSuffixes));
}

void SetMultiplayerStaticId(std::string id) { kMultiplayerId.Set(std::move(id)); }
int64_t LastSupportOpenDateTime() { return std::llround(std::trunc(kLastSupportOpen.Get())); }
void SetLastSupportOpenDateTime(int64_t time) { kLastSupportOpen.Set(static_cast<float>(time)); }

void WriteOrDeleteStringPref(const std::string& key, const std::optional<std::string>& text) {
  // An empty text leaves no key behind, so a check for the key treats it like one that was never
  // set.
  if (IsNullOrEmpty(text)) {
    Prefs::DeleteKey(key);
  } else {
    Prefs::SetString(key, *text);
  }
}

int64_t GetEpochTimeNow() { return Clock::UtcNow().ToUnixSeconds(); }

DateTime TryParseDateTime(std::string_view text, bool earliestOnFailure) {
  return OrFallback(DateTime::Parse(text), earliestOnFailure);
}

DateTime TryParseDateTimeBinary(std::string_view text, bool earliestOnFailure) {
  const auto packed = ParseNumber<int64_t>(text);
  // Text that is no number and a number that is no date both end in the fallback.
  return OrFallback(packed ? DateTime::FromPacked(*packed) : std::nullopt, earliestOnFailure);
}

DateTime TryParseExact(std::string_view text) {
  return DateTime::ParseExact(text, DatePattern::kGeneral).value_or(DateTime::Min());
}

}  // namespace dotloom::AppData
