// The merges of the small records with their cloud copies: settings, game progress, boosters and glitter. Each runs
// once a sync, marks its record synced, and from then on every local save of the record travels.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/platform/application.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/settings_file.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/economy/game_progress.h"
#include "game/economy/meta_game_service.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/google_play_connector.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

constexpr char kSettingsTitle[] = "CheckSettings";
constexpr char kProgressTitle[] = "OnGetGameProgress (meta/goals)";
constexpr char kBoostersTitle[] = "OnGetBoostersData";
constexpr char kGlitterTitle[] = "OnGetGlitterData";
constexpr char kProgressLogFormat[] = "[Cloud] {0}; success: {1}; message: \"{2}\"";
constexpr char kNull[] = "null";
constexpr char kFirstLaunchKey[] = "dateOnFirstLauch";
constexpr char kOpenedBonusesKey[] = "openedBonuses";
constexpr char kOpenedBonusPicturesKey[] = "openedBonusPictures";

bool IsEmpty(const std::string& path) { return path == GooglePlayConnector::kEmpty; }

// Loads a cloud copy; one that does not read is reported once for each distinct message.
template <class T>
std::shared_ptr<T> LoadCloudCopy(const std::string& path, bool oldVersionBinder) {
  std::exception_ptr error;
  auto record = Serializer::LoadFromFile<T>(path, &error, oldVersionBinder);
  if (error) {
    AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::parse_error,
                                               "[Cloud] " + path, DescribeException(error), true);
    return nullptr;
  }
  return record;
}

std::string Indented(const Json& json) { return ToJsonText(json, /*indented=*/true); }

std::string LogText(const AppData::SettingsEntries* settings) {
  if (!settings) return kNull;
  Json json = Json::object();
  for (const auto& [key, value] : *settings) json[key] = value ? Json(*value) : Json();
  return Indented(json);
}

std::string LogText(const BoostersData* boosters) {
  if (!boosters) return kNull;
  return Indented({{"Bombs", boosters->Bombs},
                   {"Wands", boosters->Wands},
                   {"Timestamp", boosters->Timestamp},
                   {"CellsFinders", boosters->CellsFinders}});
}

std::string LogText(const GlitterData* glitter) {
  if (!glitter) return kNull;
  return Indented({{"GlitterType", glitter->GlitterType}, {"Timestamp", glitter->Timestamp}});
}

std::string LogText(const GameProgress* progress) {
  if (!progress) return kNull;
  return Indented({{"ModifiedDate", progress->ModifiedDate},
                   {"MetaProgress", progress->MetaProgress},
                   {"EarnedCoins", progress->EarnedCoins},
                   {"SpentCoins", progress->SpentCoins},
                   {"IsMetaEnd", progress->IsMetaEnd()},
                   {"MetaFinishDate", progress->MetaFinishDate},
                   {"IsShowedMetaTutor", progress->IsShowedMetaTutor},
                   {"IsShowedMetaTutorFinger", progress->IsShowedMetaTutorFinger}});
}

// Each text once, in the order first met.
std::vector<std::string> Union(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::vector<std::string> result;
  for (const auto* list : {&first, &second}) {
    for (const std::string& item : *list) {
      if (std::ranges::find(result, item) == result.end()) result.push_back(item);
    }
  }
  return result;
}

// A list entry of the cloud's settings, one text a line; none when it is absent or empty.
std::optional<std::vector<std::string>> CloudList(const AppData::SettingsEntries& settings, const char* key) {
  const auto found = settings.find(key);
  if (found == settings.end() || IsNullOrEmpty(found->second)) return std::nullopt;
  return Split(*found->second, '\n');
}

std::string BoostersPath() { return AppPathsConfig::SavesPath() + AppPathsConfig::kBoostersDataFile; }
// This machine's own, never sent: the counts as it last knew the cloud to hold them, and those of its last commit
// while the answer has not come.
std::string BoostersSyncedPath() { return BoostersPath() + "synced"; }
std::string BoostersSentPath() { return BoostersPath() + "sent"; }

// By path, what each side file holds once the writes posted of it land: while they are on their way, a merge reads
// it from here rather than wait behind the writer in the frame.
std::map<std::string, std::optional<Bytes>>& PostedSideFiles() {
  static std::map<std::string, std::optional<Bytes>> posted;
  return posted;
}

std::optional<Bytes> ReadSideFile(const std::string& path) {
  const auto posted = PostedSideFiles().find(path);
  if (posted != PostedSideFiles().end() && SavesInOrder::Pending(path)) return posted->second;
  return TryReadFile(path);
}

// Writes a side file, or removes it for none, in order after the writes of it posted so far. With `unless`, not where
// the last write of that other file, posted before this, failed.
void KeepInOrder(const std::string& path, std::optional<Bytes> bytes, const std::string& unless = {}) {
  PostedSideFiles()[path] = bytes;
  SavesInOrder::Post(path, [path, bytes = std::move(bytes), unless] {
    try {
      if (!unless.empty() && Serializer::Errors(unless)) return;
      if (!bytes) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      } else if (TryReadFile(path) != *bytes) {
        WriteFileAtomically(path, *bytes);
      }
    } catch (const std::exception& error) {
      Log::Warning(std::string("The boosters as the cloud holds them could not be kept: ") + error.what());
    }
  });
}

std::shared_ptr<BoostersData> ReadBoosters(ByteView bytes) {
  const OlderDotNetVersionMigrationBinder::Scope binder(true);
  return Serializer::LoadFromStream<BoostersData>(bytes);
}

// What the counts here went on from, for a merge with `cloud`: the last commit whose answer never came, where the
// cloud holds just that, since it landed; else the counts last known to be in the cloud. None before a first merge.
std::shared_ptr<BoostersData> BoostersBase(ByteView cloud) {
  if (const auto sent = ReadSideFile(BoostersSentPath()); sent && std::ranges::equal(*sent, cloud)) {
    return ReadBoosters(*sent);
  }
  const auto synced = ReadSideFile(BoostersSyncedPath());
  return synced ? ReadBoosters(*synced) : nullptr;
}

// A count that both machines changed keeps both changes.
int32_t Combined(int32_t here, int32_t there, int32_t base) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{here} + there - base, 0, INT32_MAX));
}

}  // namespace

// ---- Settings

void CloudManager::CheckSettings(const std::string& path) {
  std::shared_ptr<AppData::SettingsTable> cloud;
  if (!IsEmpty(path)) {
    cloud = LoadCloudCopy<AppData::SettingsTable>(path, /*oldVersionBinder=*/true);
    LogSyncStateBefore(kSettingsTitle, LogText(cloud.get()), LogText(&AppData::LocalSettings()));
    if (!cloud) {
      m_isSettingsSynced = true;
      return;
    }
    m_isSettingsSynced = true;
    TakeCloudSettings(*cloud);
    std::map<std::string, std::string> merged;
    for (const auto& [key, value] : AppData::LocalSettings()) merged[key] = value.value_or("");
    OnGetSettings.Raise(merged);
    if (const Handle<MainManager> manager = MainManager::Instance()) manager->OnGetSettings(merged);
  }
  AppData::LastApplicationVersion.Set(Application::Version());
  SaveRecordOnceWritten(AppPathsConfig::SavesPath(), kSettingsFile, "Saves");
  m_isSettingsSynced = isGotSettings = true;
  AppData::FixBonusEvent();
  // After the writes of the merged file: what the cloud holds until the merged table goes up.
  if (cloud) AppData::KeepSynced(Nrbf::Write(*cloud));
  LogSyncStateAfter(kSettingsTitle, LogText(&AppData::LocalSettings()));
}

void CloudManager::TakeCloudSettings(const AppData::SettingsTable& cloud) {
  AppData::SettingsTable& settings = AppData::LocalSettings();
  // A change made here that never reached the cloud, as one just before a quit, stays.
  const std::shared_ptr<AppData::SettingsTable> synced = AppData::LoadSynced();
  settings = AppData::MergedSettings(settings, cloud, synced.get());
  if (!settings.contains(kFirstLaunchKey)) {
    settings[kFirstLaunchKey] = std::to_string(AppData::DateOnFirstLauch.Get());
  }
  if (const auto bonuses = CloudList(cloud, kOpenedBonusesKey)) {
    AppData::OpenedBonuses.Set(Union(*bonuses, AppData::OpenedBonuses.Get()));
  }
  if (const auto pictures = CloudList(cloud, kOpenedBonusPicturesKey)) {
    AppData::OpenedBonusPictures.Set(Union(AppData::OpenedBonusPictures.Get(), *pictures));
  }
  AppData::SetPrefsFromSettings();
}

std::optional<std::string> CloudManager::PrepareSettingsUpload(const std::string& cloudBytes) {
  // A table still on its way to the disk may yet fail to land, and the cloud would then hold changes that this machine
  // does not keep. It goes up with an upload after its write: most changes of a setting send nothing by themselves.
  // (The merge's own write below adds only the cloud's values and those that each start sets again.)
  if (SavesInOrder::Pending(AppData::SettingsPath())) {
    SaveSettings();
    return std::nullopt;
  }
  if (Serializer::Errors(AppData::SettingsPath())) return std::nullopt;  // Its next write that lands sends it.
  if (!cloudBytes.empty()) {
    std::shared_ptr<AppData::SettingsTable> cloud;
    {
      const OlderDotNetVersionMigrationBinder::Scope binder(true);
      cloud = Serializer::LoadFromStream<AppData::SettingsTable>(AsBytes(cloudBytes));
    }
    if (cloud) {
      // What another machine sent while this one ran comes in first, and goes up again with the news from here.
      TakeCloudSettings(*cloud);
      AppData::LastApplicationVersion.Set(Application::Version());
      AppData::FixBonusEvent();
      // Until the answer to this commit comes: a value just taken from the cloud is no change made here.
      AppData::KeepSynced(Bytes(cloudBytes.begin(), cloudBytes.end()));
    } else {
      Log::Warning("The cloud's settings do not load; this machine's take their place");
    }
  }
  const Bytes table = Nrbf::Write(AppData::LocalSettings());
  return std::string(table.begin(), table.end());
}

// ---- Game progress

void CloudManager::OnGetGameProgress(const std::string& path) {
  AnalyticsManager::Instance().GameLog("info", "cloud", fmt::format(kProgressLogFormat, kProgressTitle, "True", path));
  DataManager& data = DataManager::Instance();
  m_localProgress = data.gameProgress();
  if (!m_localProgress) {
    m_localProgress = std::make_shared<GameProgress>();
    data.SetGameProgress(m_localProgress);
  }
  if (IsEmpty(path)) {
    LogSyncStateBefore(kProgressTitle, kNull, LogText(m_localProgress.get()));
    m_localProgress->ReinitNullable();
    LogSyncStateAfter(kProgressTitle, LogText(m_localProgress.get()));
    m_isGameProgressSynced = true;
    data.SaveGameProgress();
    return;
  }
  const auto cloud = LoadCloudCopy<GameProgress>(path, /*oldVersionBinder=*/false);
  LogSyncStateBefore(kProgressTitle, LogText(cloud.get()), LogText(m_localProgress.get()));
  if (!cloud) {
    m_isGameProgressSynced = true;
    return;
  }
  m_cloudProgress = cloud;
  m_cloudProgress->ReinitNullable();
  MergeMetaProgress();
  MergeMetaTime();
  m_isGameProgressSynced = true;
  LogSyncStateAfter(kProgressTitle, LogText(m_localProgress.get()));
  m_localProgress->ReinitNullable();
  data.SaveGameProgress();
}

void CloudManager::MergeMetaProgress() {
  if (!m_localProgress || !m_cloudProgress) return;
  // Each zone at the larger of its two counts; zones known only here stay. A flag is raised, never cleared.
  for (const auto& [zone, count] : m_cloudProgress->MetaProgress) {
    int32_t& local = m_localProgress->MetaProgress[zone];
    local = std::max(local, count);
  }
  m_localProgress->IsShowedMetaTutor |= m_cloudProgress->IsShowedMetaTutor;
  m_localProgress->IsShowedMetaTutorFinger |= m_cloudProgress->IsShowedMetaTutorFinger;
  if (m_cloudProgress->IsMetaEnd()) m_localProgress->SetMetaEnd(true);
}

void CloudManager::MergeMetaTime() {
  if (!m_localProgress || !m_cloudProgress || m_localProgress->IsMetaEnd()) return;
  const int32_t finish = m_cloudProgress->MetaFinishDate;
  if (finish < 1) return;
  m_localProgress->MetaFinishDate = finish;
  // A season that another device started, and that this one has not welcomed yet. Its end counts on the local wall
  // clock, so it is compared with local time rather than with UTC.
  if (!AppData::IsMetaWelcomeVisited.Get() && MetaGameService::LocalNowSeconds() < finish) {
    MetaGameService::ActivateMetaGame(finish, /*showPopup=*/true);
  }
}

// Nothing calls these: the coin counters are not merged, and no field is taken by its date.
void CloudManager::MergeCoins() {
  m_localProgress->EarnedCoins = std::max(m_localProgress->EarnedCoins, m_cloudProgress->EarnedCoins);
  m_localProgress->SpentCoins = std::max(m_localProgress->SpentCoins, m_cloudProgress->SpentCoins);
}

std::shared_ptr<GameProgress> CloudManager::LaterCopy(int32_t fieldType) const {
  const auto field = static_cast<GameProgress::FieldType>(fieldType);
  return m_cloudProgress->GetDateField(field) > m_localProgress->GetDateField(field) ? m_cloudProgress
                                                                                     : m_localProgress;
}

// ---- Boosters

void CloudManager::OnGetBoostersData(const std::string& path) {
  DataManager& data = DataManager::Instance();
  std::shared_ptr<BoostersData> local = data.BoostersData();
  if (!local) {
    local = BoostersData::GetDefault();
    data.SetBoostersData(local);
  }
  if (IsEmpty(path)) {
    LogSyncStateBefore(kBoostersTitle, kNull, LogText(local.get()));
    if (local->Timestamp == 0) local->UpdateTimestamp();
    LogSyncStateAfter(kBoostersTitle, LogText(local.get()));
    m_isBoostersDataSynced = true;
    SaveBoostersData();
    return;
  }
  std::shared_ptr<BoostersData> cloud;
  std::exception_ptr error;
  if (!BoostersData::TryLoad(path, cloud, error)) {
    AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::parse_error,
                                               "[Cloud] " + path, DescribeException(error), true);
  }
  LogSyncStateBefore(kBoostersTitle, LogText(cloud.get()), LogText(local.get()));
  if (!cloud) {
    m_isBoostersDataSynced = true;
    return;
  }
  const std::optional<Bytes> cloudBytes = TryReadFile(path);
  if (const auto base = cloudBytes ? BoostersBase(*cloudBytes) : nullptr) {
    MergeBoostersSince(*local, *cloud, *base);
  } else {
    MergeBoosters(*local, *cloud);
  }
  LogSyncStateAfter(kBoostersTitle, LogText(local.get()));
  m_isBoostersDataSynced = true;
  SaveBoostersData();
  // The cloud's counts are the synced ones by the time the save goes up, merging with the cloud again: posted after
  // the counts' write, they are kept only where it landed.
  if (cloudBytes) KeepBoostersSynced(*cloudBytes);
  BoostersDataUpdated.Raise();
}

bool CloudManager::MergeBoostersSince(BoostersData& local, const BoostersData& cloud, const BoostersData& base) {
  const auto counts = [](const BoostersData& record) {
    return std::tuple{record.Bombs, record.Wands, record.CellsFinders};
  };
  const auto before = counts(local);
  const int32_t stamp = local.Timestamp;
  local.Bombs = Combined(local.Bombs, cloud.Bombs, base.Bombs);
  local.Wands = Combined(local.Wands, cloud.Wands, base.Wands);
  local.CellsFinders = Combined(local.CellsFinders, cloud.CellsFinders, base.CellsFinders);
  const bool changed = counts(local) != before;
  if (changed) local.UpdateTimestamp();
  local.Timestamp = std::max({local.Timestamp, stamp, cloud.Timestamp});
  return changed;
}

void CloudManager::KeepBoostersSynced(const Bytes& cloud) {
  // Not while the file here is older than the counts in memory: its counts would pass for changes made here. That is
  // known once the writes of the counts on their way have landed, so it is asked in order after them.
  KeepInOrder(BoostersSyncedPath(), cloud, BoostersPath());
  KeepInOrder(BoostersSentPath(), std::nullopt, BoostersPath());
}

std::optional<std::string> CloudManager::PrepareBoostersUpload(const std::string& cloudBytes) {
  const std::shared_ptr<BoostersData> local = DataManager::Instance().BoostersData();
  // Counts still on their way to the disk go up with their own upload once they land: the write may yet fail.
  if (!local || SavesInOrder::Pending(BoostersPath()) || Serializer::Errors(BoostersPath())) return std::nullopt;
  if (!cloudBytes.empty()) {
    const ByteView view = AsBytes(cloudBytes);
    const std::shared_ptr<BoostersData> cloud = ReadBoosters(view);
    if (const auto base = cloud ? BoostersBase(view) : nullptr) {
      // What another machine sent while this one ran: its changes join the ones made here.
      if (MergeBoostersSince(*local, *cloud, *base)) {
        if (!local->Save(BoostersPath())) return std::nullopt;
        BoostersDataUpdated.Raise();
      }
      KeepBoostersSynced(Bytes(view.begin(), view.end()));
    }
  }
  const Bytes record = Nrbf::Write(*local);
  KeepInOrder(BoostersSentPath(), record);  // Until the answer comes.
  return std::string(record.begin(), record.end());
}

void CloudManager::OnBoostersCommitted(bool landed, Bytes sent) {
  if (landed) return KeepBoostersSynced(sent);
  KeepInOrder(BoostersSentPath(), std::nullopt);
}

void CloudManager::MergeBoosters(BoostersData& local, const BoostersData& cloud) {
  const auto takeCloud = [&] {
    local.Bombs = cloud.Bombs;
    local.Wands = cloud.Wands;
    local.Timestamp = cloud.Timestamp;
    local.CellsFinders = cloud.CellsFinders;
  };
  if (local.Timestamp != 0) {
    if (local.Timestamp < cloud.Timestamp) takeCloud();
    return;
  }
  if (!AppData::BoostersSyncMigrated_7_3_0_iOS.Get()) {
    // Once a device: counts kept before the record was stamped are not lost to either copy.
    local.Bombs = std::max(local.Bombs, cloud.Bombs);
    local.Wands = std::max(local.Wands, cloud.Wands);
    local.CellsFinders = std::max(local.CellsFinders, cloud.CellsFinders);
    local.UpdateTimestamp();
  } else if (cloud.Timestamp == 0) {
    local.UpdateTimestamp();
  } else {
    takeCloud();
  }
}

bool CloudManager::SaveBoostersData() {
  // The first merge is behind this device only once its counts are on the disk: a write that fails leaves it to do.
  return DataManager::Instance().SaveBoostersData([](bool written) {
    if (written && !AppData::BoostersSyncMigrated_7_3_0_iOS.Get()) AppData::BoostersSyncMigrated_7_3_0_iOS.Set(true);
  });
}

// ---- Glitter, which does not travel: nothing asks for its cloud copy.

void CloudManager::OnGetGlitterData(const std::string& path) {
  DataManager& data = DataManager::Instance();
  const std::shared_ptr<GlitterData> local = data.GlitterData();
  if (!local) return;
  if (IsEmpty(path)) {
    LogSyncStateBefore(kGlitterTitle, kNull, LogText(local.get()));
    LogSyncStateAfter(kGlitterTitle, LogText(local.get()));
    m_isGlitterDataSynced = true;
    SaveGlitterData();
    return;
  }
  std::shared_ptr<GlitterData> cloud;
  std::exception_ptr error;
  GlitterData::TryLoad(path, cloud, error);
  LogSyncStateBefore(kGlitterTitle, LogText(cloud.get()), LogText(local.get()));
  m_isGlitterDataSynced = true;
  if (!cloud) return;
  GlitterFacade::MergeLocalAndCloudParameters(*local, *cloud);
  LogSyncStateAfter(kGlitterTitle, LogText(local.get()));
  SaveGlitterData();
  GlitterDataUpdated.Raise();
}

bool CloudManager::SaveGlitterData() { return DataManager::Instance().SaveGlitterData(); }

}  // namespace dotloom
