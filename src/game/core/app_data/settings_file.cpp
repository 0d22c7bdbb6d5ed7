#include "game/core/app_data/settings_file.h"

#include <atomic>
#include <filesystem>
#include <memory>

#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/world.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/migration.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/menu/main_menu.h"
#include "game/ui/window_manager.h"

namespace dotloom::AppData {
namespace {

namespace Prefs = PlayerPrefsWrapper;

void FillFromPreferences(SettingsTable& table) {
  for (const StoredBool& setting : {BulbMode, LoupeEnabled, Hide3D, HideCompleted, HideSparkles, VibroRightEnabled,
                                    VibroWrongEnabled, SoundsEnabled}) {
    table[setting.key] = Prefs::BoolText(setting.Get());
  }
  for (const char* key : {OpenedBonuses.key, OpenedBonusPictures.key}) table[key] = Prefs::FindString(key);
  table[DateOnFirstLauch.key] = std::to_string(DateOnFirstLauch.Get());
  table[LastApplicationVersion.key] = LastApplicationVersion.Get();
  // These are in the file only once they have been written.
  for (const char* key : {SimpleSwipeEnabled.key, VibroCompleteEnabled.key, GPServiceEnable.key, GPServiceAuth.key,
                          GPServiceShowAlert.key, OpenedBonusesEvents.key}) {
    if (auto text = Prefs::FindString(key)) table[key] = std::move(text);
  }
}

// The table comes from outside, and must not turn the coin balance, say, into a bool.
bool MayHoldBool(const std::string& key) {
  const auto stored = Prefs::FindString(key);
  return !Prefs::Exists(key) || stored == Prefs::BoolText(true) || stored == Prefs::BoolText(false);
}

// Answers false for an entry that it refuses.
bool ApplyEntry(const std::string& key, const std::optional<std::string>& value) {
  const bool isOn = value == Prefs::BoolText(true);
  if (key == OpenedBonuses.key || key == OpenedBonusPictures.key || key == OpenedBonusesEvents.key) {
    SetStringValueFromCloud(key);
  } else if (key == kOldShow3D) {
    Prefs::SetBool(Hide3D.key, !isOn);
  } else if (key == kOldShowCompleted) {
    Prefs::SetBool(HideCompleted.key, !isOn);
  } else if (key == kOldHideSparkles) {
    Prefs::SetBool(HideSparkles.key, isOn);
  } else if (key == DateOnFirstLauch.key) {
    const auto day = ParseNumber<int>(value.value_or(""));
    if (!day) return false;
    Prefs::SetInt(key, *day);
  } else if (key != LastApplicationVersion.key) {
    if (!MayHoldBool(key)) return false;
    Prefs::SetBool(key, isOn);
  }
  return true;
}

// The table as last read or handed to the writer, so that a write that would change nothing is left out; none where
// the file may not hold it.
std::shared_ptr<const SettingsTable> g_written;
bool g_due = false;                 // A write is asked for and not yet handed over.
std::atomic<bool> g_failed{false};  // A write in order failed: the next one goes ahead whatever the table holds.

bool Unchanged(const SettingsTable& table) {
  return !g_failed.exchange(false) && g_written && *g_written == table &&
         g_written->isOldSaveData == table.isOldSaveData;
}

// Hands the table over to the thread of in-order writes, unless the file already holds it.
void WriteDue() {
  if (!std::exchange(g_due, false) || Unchanged(LocalSettings())) return;
  auto copy = std::make_shared<const SettingsTable>(LocalSettings());
  g_written = copy;
  SavesInOrder::PostWhole(SettingsPath(), [path = SettingsPath(), copy] {
    if (!Serializer::SaveToFile(path, *copy)) g_failed = true;
  });
}

// At the end of each frame, and once more as the world ends (the writes in order land before the program does).
[[maybe_unused]] const bool kJoinedWorld = [] {
  World::Phase(FramePhase::EndOfFrame).Add(Owner::Forever(), WriteDue);
  World::WasReset().Add(Owner::Forever(), WriteDue);
  return true;
}();

}  // namespace

std::string SettingsPath() { return AppPathsConfig::SavesPath() + "settings.sav"; }

SettingsTable& LocalSettings() {
  static SettingsTable table;
  return table;
}

void LoadLocal() {
  std::error_code ignored;
  const bool exists = std::filesystem::exists(SettingsPath(), ignored);
  g_written.reset();
  g_due = false;
  if (const auto loaded = exists ? Serializer::LoadFromFile<SettingsTable>(SettingsPath(), true) : nullptr) {
    LocalSettings() = std::move(*loaded);
    // A table read with the old version's binder is marked to be written in the old form, which the file may not be
    // in yet: its next write goes ahead.
    if (!LocalSettings().isOldSaveData) g_written = std::make_shared<const SettingsTable>(LocalSettings());
    return;
  }
  FillFromPreferences(LocalSettings());
  SaveLocal();
}

// Several settings change in one frame at times (the start sets six): the file is written once, at the frame's end,
// on the thread of in-order writes, and only where it changed.
void SaveLocal() { g_due = true; }

void DropLocalWrite() {
  g_due = false;
  g_written.reset();
}

void WriteLocalNow() {
  if (!std::exchange(g_due, false) || Unchanged(LocalSettings())) return;
  auto copy = std::make_shared<const SettingsTable>(LocalSettings());
  // After a failed write the next one goes ahead.
  g_written = Serializer::SaveToFile(SettingsPath(), *copy) ? std::move(copy) : nullptr;
}

void SaveLocal(const std::string& key, std::string value) {
  LocalSettings()[key] = std::move(value);
  SaveLocal();
}

void SetPrefsFromSettings() {
  for (const auto& [key, value] : LocalSettings()) {
    if (!ApplyEntry(key, value)) Log::Warning("The synced setting \"" + key + "\" was passed over");
  }
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (windows && windows->GetMainMenu()) windows->GetMainMenu()->UpdateBonusTab(false);
  SaveLocal();
}

void SetStringValueFromCloud(const std::string& key) {
  const auto entry = LocalSettings().find(key);
  if (entry != LocalSettings().end() && entry->second) Prefs::SetString(key, *entry->second);
}

}  // namespace dotloom::AppData
