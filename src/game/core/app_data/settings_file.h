// settings.sav: a copy, as text, of the values that the cloud sync carries to another device. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "base/ordered_map.h"

namespace dotloom::AppData {

using SettingsTable = OrderedMap<std::string, std::optional<std::string>>;

std::string SettingsPath();
// The file's content. The cloud sync replaces it, then calls SetPrefsFromSettings.
SettingsTable& LocalSettings();

// Reads the file. One that is missing or unreadable is made anew from the preferences.
void LoadLocal();
// After a failed write the table keeps its values, and the next write tries again.
void SaveLocal();
void SaveLocal(const std::string& key, std::string value);

// Copies the table into the preferences, raising no event, and writes the file.
void SetPrefsFromSettings();
void SetStringValueFromCloud(const std::string& key);

}  // namespace dotloom::AppData
