// The small records of the player's progress that the catalogue manager keeps: progress, boosters, glitter and the
// pictures that earn double coins.
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/debug_logger.h"
#include "game/core/storage/saves_in_order.h"
#include "game/economy/game_progress.h"
#include "game/saves/cloud_manager.h"

namespace dotloom {
namespace {

// Loads the player's small records from the saves folder into the manager's members and queues
// them for writing when they change. Loads wait for the path's queued write first, so they do not
// read a file that is about to be replaced. Where a file gives no record, a default takes its
// place, and boosters may take their counts from old preference keys instead. Progress, boosters
// and glitter are also uploaded once the cloud sync has taken them over; the double-coin pictures
// are only written to disk.
constexpr char kSavesKind[] = "Saves";
constexpr char kOldLassos[] = "lassos";
constexpr char kOldBombs[] = "bombs";
constexpr char kNoDoubleCoins[] = "[ImagesDoubleCoinsReward] Images with double coins reward is null";

std::string SavesFile(const char* name) { return AppPathsConfig::SavesPath() + name; }

// Once the cloud sync has taken the record over, each save of it is uploaded.
void UploadIf(bool (CloudManager::*synced)() const, const char* fileName) {
  // The file is already on the disk when this runs, so the upload can start at once, unlike in
  // SaveInOrder.
  CloudManager* cloud = CloudManager::Instance();
  if (cloud && (cloud->*synced)()) cloud->SaveRecord(AppPathsConfig::SavesPath(), fileName, kSavesKind);
}

// A record that nobody waits for, as it is at the call: written on the thread of in-order writes and only where the
// file holds other bytes, and uploaded, once the cloud sync has taken it over, when the write has landed. `landed`
// hears whether it landed ahead of the upload.
template <class T>
void SaveInOrder(const T& record, bool (CloudManager::*synced)() const, const char* fileName,
                 std::function<void(bool written)> landed = {}) {
  const std::string path = SavesFile(fileName);
  SavesInOrder::PostIfChanged(path, Nrbf::Write(record));
  if (landed) SavesInOrder::OnceWritten(path, std::move(landed));
  // Whether the sync has taken the record over is asked at the call, not when the write lands.
  CloudManager* cloud = CloudManager::Instance();
  if (cloud && (cloud->*synced)())
    CloudManager::SaveRecordOnceWritten(AppPathsConfig::SavesPath(), fileName, kSavesKind);
}

// At once, for a migration that must know the counts are on the disk before it forgets where they came from.
bool SaveBoostersNow(const BoostersData& boosters) {
  // A failed save returns before the upload, and its false tells the migration to keep the old
  // keys.
  if (!boosters.Save(SavesFile(AppPathsConfig::kBoostersDataFile))) return false;
  UploadIf(&CloudManager::IsBoostersDataSynced, AppPathsConfig::kBoostersDataFile);
  return true;
}

}  // namespace

void DataManager::LoadGameProgress() {
  const std::string path = SavesFile(AppPathsConfig::kGameProgressFile);
  SavesInOrder::WaitFor(path);
  if (std::filesystem::exists(path)) m_gameProgress = Serializer::LoadFromFile<GameProgress>(path);
  // Covers both a missing file and a load that gives null. A record already in memory is kept when
  // there is no file.
  if (!m_gameProgress) m_gameProgress = std::make_shared<GameProgress>();
  m_gameProgress->ReinitNullable();
  // Set before the event, so that a listener which checks the flag finds the progress loaded.
  m_gameProgressLoaded = true;
  OnGameProgressLoaded.Raise();
}

const GameProgress& DataManager::GetGameProgress() const {
  // Static, so the returned reference stays valid when no progress is loaded; callers then read
  // default values. Ask again after LoadGameProgress, which can put another object in place.
  static const GameProgress kNone;
  return m_gameProgress ? *m_gameProgress : kNone;
}

bool DataManager::SaveGameProgress() {
  if (!m_gameProgress) {
    DebugLogger::LogException(std::runtime_error("[GameProgress] GameProgress is null!"));
    return true;
  }
  // Stamped before SaveInOrder turns the record into bytes, so that the date is part of what is
  // written. A later stamp alone makes the bytes differ from the file's.
  m_gameProgress->ModifiedDate = static_cast<int32_t>(AppData::GetEpochTimeNow());
  SaveInOrder(*m_gameProgress, &CloudManager::IsGameProgressSynced, AppPathsConfig::kGameProgressFile);
  return true;
}

void DataManager::LoadBoostersData() {
  const std::string path = SavesFile(AppPathsConfig::kBoostersDataFile);
  SavesInOrder::WaitFor(path);
  if (std::filesystem::exists(path)) {
    std::exception_ptr error;
    // A record that loads is left as it is on the disk. One that does not is replaced by the
    // default and saved below, without a look at the old keys, which count only where no file
    // exists.
    if (dotloom::BoostersData::TryLoad(path, m_boostersData, error)) return;
    m_boostersData = dotloom::BoostersData::GetDefault();
  } else {
    m_boostersData = dotloom::BoostersData::GetDefault();
    // The migration does its own saving, so the save below is skipped when it took place.
    if (MigrateBoostersIfNeed(m_boostersData)) return;
  }
  SaveBoostersData();
}

bool DataManager::MigrateBoostersIfNeed(const std::shared_ptr<dotloom::BoostersData>& boostersData) {
  if (!boostersData) throw std::invalid_argument("boostersData");
  const bool hasLassos = PlayerPrefsWrapper::Exists(kOldLassos);
  const bool hasBombs = PlayerPrefsWrapper::Exists(kOldBombs);
  if (!hasLassos && !hasBombs) return false;
  // Each count is taken only if its key exists. With lassos at 3 and no bombs key, Wands becomes 3
  // and Bombs keeps its default.
  if (hasLassos) boostersData->Wands = PlayerPrefsWrapper::GetInt(kOldLassos);
  if (hasBombs) boostersData->Bombs = PlayerPrefsWrapper::GetInt(kOldBombs);
  // The keys are deleted only after the file is written. If the write fails they remain, and while
  // there is still no file the next load migrates the same counts again.
  if (SaveBoostersNow(*boostersData)) {
    PlayerPrefsWrapper::DeleteKey(kOldLassos);
    PlayerPrefsWrapper::DeleteKey(kOldBombs);
  }
  // True means that old counts were found, not that they were saved.
  return true;
}

bool DataManager::SaveBoostersData(std::function<void(bool written)> landed) {
  if (!m_boostersData) {
    DebugLogger::LogException(std::runtime_error("[BoostersData] BoostersData is null!"));
    return true;
  }
  // `landed` is handed on only from here; it is not called when there is no record.
  SaveInOrder(*m_boostersData, &CloudManager::IsBoostersDataSynced, AppPathsConfig::kBoostersDataFile,
              std::move(landed));
  return true;
}

void DataManager::LoadGlitterData() {
  const std::string path = SavesFile(AppPathsConfig::kGlitterDataFile);
  SavesInOrder::WaitFor(path);
  std::exception_ptr error;
  // The file is opened only if it exists. A missing file and an unreadable one end alike, with the
  // default in memory and queued for writing.
  if (!std::filesystem::exists(path) || !dotloom::GlitterData::TryLoad(path, m_glitterData, error)) {
    m_glitterData = dotloom::GlitterData::GetDefault();
    SaveGlitterData();
  }
  // Outside the branch, so that loaded and default data alike reach the facade.
  GlitterFacade::SetLocalConfig(GlitterConfig(*m_glitterData));
}

bool DataManager::SaveGlitterData() {
  if (m_glitterData) SaveInOrder(*m_glitterData, &CloudManager::IsGlitterDataSynced, AppPathsConfig::kGlitterDataFile);
  return true;
}

void DataManager::LoadImagesWithCoinDoubleReward() {
  const std::string path = SavesFile(AppPathsConfig::kImagesDoubleCoinsReward);
  SavesInOrder::WaitFor(path);
  std::shared_ptr<std::set<std::string>> loaded;
  if (std::filesystem::exists(path)) loaded = Serializer::LoadFromFile<std::set<std::string>>(path, true);
  // Never null after a load, which the add and remove methods below rely on. The empty set is not
  // written until something changes.
  m_coinsDoubleReward = loaded ? loaded : std::make_shared<std::set<std::string>>();
}

bool DataManager::SaveImagesWithDoubleReward() {
  if (!m_coinsDoubleReward) {
    DebugLogger::LogException(std::runtime_error(kNoDoubleCoins));
    return true;
  }
  SavesInOrder::PostIfChanged(SavesFile(AppPathsConfig::kImagesDoubleCoinsReward), Nrbf::Write(*m_coinsDoubleReward));
  return true;
}

void DataManager::AddIdToImagesWithDoubleCoinsReward(const std::string& id) {
  if (!m_coinsDoubleReward) return DebugLogger::LogException(std::runtime_error(kNoDoubleCoins));
  m_coinsDoubleReward->insert(id);
  // Adding an id twice leaves the set as it was, and PostIfChanged then finds nothing new to
  // write.
  SaveImagesWithDoubleReward();
}

void DataManager::RemoveIdFromImagesWithDoubleCoinsReward(const std::string& id) {
  if (!m_coinsDoubleReward) return DebugLogger::LogException(std::runtime_error(kNoDoubleCoins));
  // erase returns the number of ids removed, so 0 for an unknown id means no save.
  if (m_coinsDoubleReward->erase(id) != 0) SaveImagesWithDoubleReward();
}

}  // namespace dotloom
