// The game's counters, flags, settings and unlocks. Main thread only.
#pragma once

#include "base/event.h"
#include "game/core/app_data/app_data_keys.h"

namespace dotloom::AppData {

// Loads the settings file and brings the store up to this version. Once a run, before any other use.
void Init();
bool Inited();
// True for the whole first run of a version, also on a fresh install.
bool IsFirstLaunchInNewVersion();
// Forgets all that is kept in memory but the listeners, as a restart would.
void Reset();

// Takes back a session that versions 6.8 and 6.9 counted twice. Answers whether it did.
bool FixSessionId();
// Puts the right pack where an old version stored a type's name.
void FixBonusEvent();

Event<>& ChangePopupState();  // A filter of the library was set.
Event<>& UnlockedImagesChanged();
Event<bool>& EnableMemoryToolChanged();

// Start-up calls it once the A/B tests have started; there is nothing to do then.
inline void OnAllAbTestsStarted() {}

bool IsUnseenBonuses();
// Whether every unseen pack is the reward of the current themed event.
bool IsAllEvent();

// The tool stays off at start, whatever was stored.
inline bool IsEnableMemoryTool() { return false; }
void SetEnableMemoryTool(bool enable);
// UpdateTo5_2 as it was when this was first called.
bool SavedUpdateTo5_2();
// A new one each time, until one is stored.
std::string MultiplayerStaticId();
void SetMultiplayerStaticId(std::string id);
int64_t LastSupportOpenDateTime();
void SetLastSupportOpenDateTime(int64_t time);

void WriteOrDeleteStringPref(const std::string& key, const std::optional<std::string>& text);
int64_t GetEpochTimeNow();

// A text that is no date gives the earliest date, or the current time when that is not asked for.
DateTime TryParseDateTime(std::string_view text, bool earliestOnFailure);
DateTime TryParseDateTimeBinary(std::string_view text, bool earliestOnFailure);
DateTime TryParseExact(std::string_view text);

}  // namespace dotloom::AppData
