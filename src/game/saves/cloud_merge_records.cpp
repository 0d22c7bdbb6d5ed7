// The merges of the small records with their cloud copies: settings, game progress, boosters and glitter. Each runs
// once a sync, marks its record synced, and from then on every local save of the record travels.
#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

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
#include "game/core/main_manager.h"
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
  MergeBoosters(*local, *cloud);
  LogSyncStateAfter(kBoostersTitle, LogText(local.get()));
  m_isBoostersDataSynced = true;
  SaveBoostersData();
  BoostersDataUpdated.Raise();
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
  const bool saved = DataManager::Instance().SaveBoostersData();
  if (saved && !AppData::BoostersSyncMigrated_7_3_0_iOS.Get()) AppData::BoostersSyncMigrated_7_3_0_iOS.Set(true);
  return saved;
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
