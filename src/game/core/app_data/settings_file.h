// settings.sav: a copy, as text, of the values that the cloud sync carries to another device. Main thread only; the
// file is written on the thread of in-order writes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "game/core/storage/old_save_data_dictionary.h"

namespace dotloom::AppData {

using SettingsEntries = OrderedMap<std::string, std::optional<std::string>>;

// Stored as the standard dictionary until it has been read back with the old-version binder; from then on as an
// OldSaveDataDictionary. Either reads back.
struct SettingsTable : SettingsEntries {
  using SettingsEntries::SettingsEntries;
  SettingsTable() = default;
  explicit SettingsTable(SettingsEntries entries, bool old) : SettingsEntries(std::move(entries)), isOldSaveData(old) {}

  bool isOldSaveData = false;
};

std::string SettingsPath();
// The file's content. The cloud sync replaces it, then calls SetPrefsFromSettings.
SettingsTable& LocalSettings();

// Reads the file. One that is missing or unreadable is made anew from the preferences.
void LoadLocal();
// Encodes the table at the call and writes it in order, only where the file holds other bytes; a read of the file
// waits for that write. After a failed write the table keeps its values, and the next write tries again.
void SaveLocal();
void SaveLocal(const std::string& key, std::string value);

// Copies the table into the preferences, raising no event, and writes the file.
void SetPrefsFromSettings();
void SetStringValueFromCloud(const std::string& key);

// The table as this machine last knew the cloud to hold it: what it read there at the last merge, or sent there since.
// This machine's own file, which never travels. Null while there is none, or it does not read.
std::string SyncedSettingsPath();
std::shared_ptr<SettingsTable> LoadSynced();
// Keeps `bytes`, a table that the cloud now holds, as the synced one, in order after the writes of the settings file
// posted so far, and only while the last of them has not failed: a synced table newer than the file here would pass
// the file's older values for changes made here.
void KeepSynced(Bytes bytes);
// The table after a merge with the cloud's: a key keeps the value here where only this machine changed it since
// `synced`; otherwise it takes the cloud's, also where both machines changed it, since the cloud's value has reached
// the other machines and there is no telling which change came last. Without `synced`, the cloud's table whole.
SettingsTable MergedSettings(const SettingsTable& local, const SettingsTable& cloud, const SettingsTable* synced);

}  // namespace dotloom::AppData

namespace dotloom::Nrbf {

template <>
struct Codec<AppData::SettingsTable> {
  using Table = AppData::SettingsTable;
  using Old = OldSaveDataDictionary<std::string, std::optional<std::string>>;

  static Type StoredType() { return StoredTypeOf<AppData::SettingsEntries>(); }
  static Value Encode(Encoder& encoder, const Table& table) {
    if (table.isOldSaveData) return Codec<Old>::Encode(encoder, Old(table));
    return Codec<AppData::SettingsEntries>::Encode(encoder, table);
  }
  static Table Decode(Decoder& decoder, const Value& value) {
    const bool storedAsOld = !IsNull(value) && decoder.Get<Instance>(value).info->type.name == StoredTypeOf<Old>().name;
    return Table(Codec<AppData::SettingsEntries>::Decode(decoder, value),
                 storedAsOld || OlderDotNetVersionMigrationBinder::IsActive());
  }
};

}  // namespace dotloom::Nrbf
