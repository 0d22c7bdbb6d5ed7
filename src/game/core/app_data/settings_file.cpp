#include "game/core/app_data/settings_file.h"

#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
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

// An entry as a table holds it; null where the table has no such key.
const std::optional<std::string>* Entry(const SettingsEntries& table, const std::string& key) {
  const auto found = table.find(key);
  return found == table.end() ? nullptr : &found->second;
}

bool SameEntry(const std::optional<std::string>* a, const std::optional<std::string>* b) {
  return a == b || (a && b && *a == *b);
}

// The synced table last handed to the writer, with its path: while it is on its way, a merge reads it from here
// rather than wait behind the writer in the frame.
std::pair<std::string, Bytes>& PostedSynced() {
  static std::pair<std::string, Bytes> posted;
  return posted;
}

}  // namespace

std::string SettingsPath() { return AppPathsConfig::SavesPath() + "settings.sav"; }

SettingsTable& LocalSettings() {
  static SettingsTable table;
  return table;
}

void LoadLocal() {
  SavesInOrder::WaitFor(SettingsPath());  // A write still on its way is what the file holds.
  std::error_code ignored;
  const bool exists = std::filesystem::exists(SettingsPath(), ignored);
  if (const auto loaded = exists ? Serializer::LoadFromFile<SettingsTable>(SettingsPath(), true) : nullptr) {
    LocalSettings() = std::move(*loaded);
    return;
  }
  FillFromPreferences(LocalSettings());
  SaveLocal();
}

// The start changes several settings in one frame: each change hands the table as it stands to the thread of
// in-order writes, where a later one takes the place of one still waiting, and the file is written only when what it
// holds differs.
void SaveLocal() { SavesInOrder::PostIfChanged(SettingsPath(), Nrbf::Write(LocalSettings())); }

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

std::string SyncedSettingsPath() { return SettingsPath() + "synced"; }

std::shared_ptr<SettingsTable> LoadSynced() {
  const std::string path = SyncedSettingsPath();
  if (const auto& [posted, bytes] = PostedSynced(); posted == path && SavesInOrder::Pending(path)) {
    const OlderDotNetVersionMigrationBinder::Scope binder(true);
    return Serializer::LoadFromStream<SettingsTable>(bytes);
  }
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) return nullptr;
  return Serializer::LoadFromFile<SettingsTable>(path, true);
}

void KeepSynced(Bytes bytes) {
  const std::string path = SyncedSettingsPath();
  PostedSynced() = {path, bytes};
  SavesInOrder::Post(path, [path, bytes = std::move(bytes)] {
    if (Serializer::Errors(SettingsPath())) return;
    try {
      if (TryReadFile(path) != bytes) WriteFileAtomically(path, bytes);
    } catch (const std::exception& error) {
      // The older synced table stays: at worst the next merge takes the cloud's value of a key changed here.
      Log::Warning(std::string("The settings as the cloud holds them could not be kept: ") + error.what());
    }
  });
}

SettingsTable MergedSettings(const SettingsTable& local, const SettingsTable& cloud, const SettingsTable* synced) {
  SettingsTable merged = cloud;
  if (!synced) return merged;
  const auto keepLocal = [&](const std::string& key) {
    const auto* here = Entry(local, key);
    const auto* known = Entry(*synced, key);
    if (SameEntry(here, known) || !SameEntry(Entry(cloud, key), known)) return;
    if (here) {
      merged.insert_or_assign(key, *here);
    } else if (const auto found = merged.find(key); found != merged.end()) {
      merged.erase(found);
    }
  };
  for (const auto& [key, value] : local) keepLocal(key);
  for (const auto& [key, value] : *synced) {
    if (!local.contains(key)) keepLocal(key);
  }
  return merged;
}

}  // namespace dotloom::AppData
