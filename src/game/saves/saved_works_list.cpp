#include "game/saves/saved_works_list.h"

#include <filesystem>
#include <stdexcept>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/scene_names.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/event_manager.h"
#include "game/liveops/ops_core.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/index_copies.h"
#include "game/saves/migration_translate.h"
#include "game/saves/saved_work_rows.h"
#include "game/services/analytics_manager.h"
#include "game/ui/coroutine_controller.h"
#include "game/voxel/game_controller.h"

namespace dotloom {
namespace {

PhotoInfoList CopyPhotos(const PhotoInfoList& photos) {
  PhotoInfoList copy;
  copy.reserve(photos.size());
  for (const auto& photo : photos) copy.push_back(photo ? std::make_shared<PhotoInfo>(*photo) : nullptr);
  return copy;
}

constexpr char kSavesKind[] = "Saves";
constexpr float kWorkPollSeconds = 0.5f;
constexpr float kRebuiltWorkSeconds = 4;  // What a work rebuilt from the cloud's row says it took.

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Reads a side list: an absent or unreadable file gives an empty one.
template <class T>
T LoadOrEmpty(const std::string& path) {
  if (!Exists(path)) return {};
  auto loaded = Serializer::LoadFromFile<T>(path);
  return loaded ? std::move(*loaded) : T{};
}

// Whether a copy of the index is there, and not one that an older version cut short as it copied; such a copy is
// made again.
bool IsWholeIndex(const std::string& path) {
  if (!Exists(path)) return false;
  try {
    return Nrbf::Read<std::optional<SavedWorksDict>>(ReadFile(path)).has_value();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

SavedWorksList::SavedWorksList()
    : m_dict(std::make_shared<SavedWorksDict>()),
      m_deleteDict(std::make_shared<SavedWorksDict>()),
      m_photoList(std::make_shared<PhotoInfoList>()),
      m_photoDeleteList(std::make_shared<PhotoInfoList>()) {}

// ---- Start-up and files

void SavedWorksList::Init(std::shared_ptr<ReadAhead> ahead) {
  const std::string saves = AppPathsConfig::SavesPath();
  m_indexPath = saves + kIndexFile;
  std::shared_ptr<SavedWorksDict> index;
  // What the read-ahead found to check holds only for the index that it read, or for none where it found none; an
  // index that came after it is read now.
  const bool aheadHasIndex = ahead && ahead->index;
  bool readIndexTaken = ahead && !aheadHasIndex;
  if (Exists(m_indexPath)) {
    readIndexTaken = aheadHasIndex;
    try {
      index = aheadHasIndex ? std::move(ahead->index) : Serializer::LoadFromFile<SavedWorksDict>(m_indexPath);
      // A full disk leaves the flag down, and the next start tries again.
      if (!AppData::IsBackupSaved.Get()) {
        if (!ahead || !ahead->backupTried) {
          BackUpIndex(saves + kBackupFile, ReadFile(m_indexPath));
        } else if (ahead->backupFailure) {
          throw std::runtime_error(*ahead->backupFailure);
        }
        AppData::IsBackupSaved.Set(true);
      }
    } catch (const std::exception& error) {
      Log::Error(std::string("The index of saved works could not be backed up: ") + error.what());
    }
  }
  if (ahead && !readIndexTaken) ahead->toCheck.reset();
  if (ahead && readIndexTaken && ahead->copier && !m_indexCopier) m_indexCopier = std::move(ahead->copier);
  *m_dict = index ? std::move(*index) : SavedWorksDict{};
  *m_deleteDict = LoadOrEmpty<SavedWorksDict>(saves + kDeleteFile);
  *m_photoDeleteList = LoadOrEmpty<PhotoInfoList>(AppPathsConfig::PhotosPath() + kDeletePhotoFile);
  GetPhotos();
  InitCloudInfo();
  int32_t fixed = 0;
  try {
    // The side lists as read are written back on the thread of in-order writes, from copies, in this order.
    SavesInOrder::Save(
        AppPathsConfig::PhotosPath() + kDeletePhotoFile,
        std::shared_ptr<const PhotoInfoList>(std::make_shared<PhotoInfoList>(CopyPhotos(*m_photoDeleteList))));
    if (!m_deleteCopier) m_deleteCopier = std::make_shared<IndexCopier>();
    SavesInOrder::Save(saves + kDeleteFile, m_deleteCopier->CopyOf(*m_deleteDict));
    fixed = CheckSavedWorks(false, ahead.get());
  } catch (...) {
    SaveCloudInfo();
    throw;
  }
  // Where the check changed nothing, the index is as the worker read it, and so are its copy and counts.
  const bool asRead = ahead && readIndexTaken && fixed == 0 && m_indexCopier && m_indexCopier->Last();
  // Where it changed rows, the check has just copied the index as it is, to write it.
  SaveInOrder(false, true, asRead || fixed > 0 ? m_indexCopier->Last() : nullptr);
  if (asRead) {
    // The worker's copy is of the very rows now in the index: the autosave's copies go on from it.
    m_indexCopier->Adopt(*m_dict);
    m_savedWorksByType = std::move(ahead->countsText);
  } else {
    CountSavesByType();
  }
  // Thousands of records take a while to free; nothing else holds them.
  if (ahead) Workers::Post([ahead = std::move(ahead)]() mutable { ahead.reset(); });
  if (!m_walksInMenu) {
    m_walksInMenu = true;
    Routine::Start(Owner(this), KeepIndexCopyInMenu());
  }
}

// The menu deletes works and adds photos, whose writes copy the index: its frames keep the copy up to date as a
// picture's frames do, so that a change nothing named is found within a round there too.
Task<> SavedWorksList::KeepIndexCopyInMenu() {
  while (true) {
    co_await NextFrame();
    if (World::IsActiveScene(scenes::kMenu)) RefreshIndexCopy();
  }
}

void SavedWorksList::BackUpIndex(const std::string& backup, ByteView index) {
  if (!IsWholeIndex(backup)) WriteFileAtomically(backup, index);
}

bool SavedWorksList::Save(bool isSendEvent) {
  const bool saved = Serializer::SaveToFile(m_indexPath, *m_dict);
  if (isSendEvent) OnWorksSaved.Raise();
  return saved;
}

void SavedWorksList::SaveDeleteDict(bool saveCloudInfo) {
  Serializer::SaveToFile(AppPathsConfig::SavesPath() + kDeleteFile, *m_deleteDict);
  if (saveCloudInfo) SaveCloudInfo();
}

void SavedWorksList::SaveDeletePhotoList(bool saveCloudInfo) {
  Serializer::SaveToFile(AppPathsConfig::PhotosPath() + kDeletePhotoFile, *m_photoDeleteList);
  if (saveCloudInfo) SaveCloudInfo();
}

void SavedWorksList::SavePhotos(bool onlyLocal) {
  Serializer::SaveToFile(AppPathsConfig::PhotosPath() + AppPathsConfig::kPhotoFileList, *m_photoList);
  if (!onlyLocal) SaveCloudInfo();
}

void SavedWorksList::SaveInOrder(bool index, bool cloudInfo, std::shared_ptr<const IndexCopy> asIs) {
  if (!m_indexCopier) m_indexCopier = std::make_shared<IndexCopier>();
  // The start and the maintenance change rows in place without naming them, so every picture is compared.
  const std::shared_ptr<const IndexCopy> indexCopy = asIs ? std::move(asIs) : m_indexCopier->CopyComparingAll(*m_dict);
  if (index) SavesInOrder::Save(m_indexPath, indexCopy);
  if (!cloudInfo) return;

  if (!m_cloudInfo) InitCloudInfo();
  if (!m_deleteCopier) m_deleteCopier = std::make_shared<IndexCopier>();
  // The record is the store's own collections, which are the index's unless a merge replaced one.
  auto cloudIndex = m_cloudInfo->m_dict == m_dict ? indexCopy : IndexCopier().CopyOf(*m_cloudInfo->m_dict);
  auto deleted = m_deleteCopier->CopyOf(*m_cloudInfo->m_deleteDict);
  auto photos = CopyPhotos(*m_cloudInfo->m_photoList);
  auto deletedPhotos = CopyPhotos(*m_cloudInfo->m_photoDeleteList);
  const std::string file = AppPathsConfig::SavesPath() + kCloudInfoFile;
  SavesInOrder::PostWhole(file, [file, cloudIndex = std::move(cloudIndex), deleted = std::move(deleted),
                                 photos = std::move(photos), deletedPhotos = std::move(deletedPhotos)] {
    // The rows are the copies' own, which nothing changes, so the record may share them.
    CloudInfo info;
    for (const auto& [key, rows] : *cloudIndex) info.m_dict->insert_or_assign(key, rows);
    for (const auto& [key, rows] : *deleted) info.m_deleteDict->insert_or_assign(key, rows);
    *info.m_photoList = photos;
    *info.m_photoDeleteList = deletedPhotos;
    if (!Serializer::SaveToFile(file, info)) return;
    MainThread::Post(Owner::Forever(), [] {
      CloudManager* cloud = CloudManager::Instance();
      if (cloud && cloud->IsSavesSynced()) cloud->SaveRecord(AppPathsConfig::SavesPath(), kCloudInfoFile, kSavesKind);
    });
  });
}

void SavedWorksList::SaveListsInOrder(const Lists& lists) {
  const auto savePhotos = [](const std::string& file, const PhotoInfoList& list) {
    SavesInOrder::Save(file, std::shared_ptr<const PhotoInfoList>(std::make_shared<PhotoInfoList>(CopyPhotos(list))));
  };
  if (lists.deletedPhotos) savePhotos(AppPathsConfig::PhotosPath() + kDeletePhotoFile, *m_photoDeleteList);
  if (lists.deleteDict) {
    if (!m_deleteCopier) m_deleteCopier = std::make_shared<IndexCopier>();
    SavesInOrder::Save(AppPathsConfig::SavesPath() + kDeleteFile, m_deleteCopier->CopyOf(*m_deleteDict));
  }
  if (lists.photos) savePhotos(AppPathsConfig::PhotosPath() + AppPathsConfig::kPhotoFileList, *m_photoList);
  if (lists.index || lists.cloudInfo) SaveInOrder(lists.index, lists.cloudInfo);
}

void SavedWorksList::SaveCloudInfo() {
  if (!m_cloudInfo) InitCloudInfo();
  const std::string saves = AppPathsConfig::SavesPath();
  if (!Serializer::SaveToFile(saves + kCloudInfoFile, *m_cloudInfo)) return;
  CloudManager* cloud = CloudManager::Instance();
  if (cloud && cloud->IsSavesSynced()) cloud->SaveRecord(saves, kCloudInfoFile, kSavesKind);
}

std::shared_ptr<CloudInfo> SavedWorksList::ToCloudInfo() const {
  auto info = std::make_shared<CloudInfo>();
  info->m_dict = m_dict;
  info->m_deleteDict = m_deleteDict;
  info->m_photoList = m_photoList;
  info->m_photoDeleteList = m_photoDeleteList;
  return info;
}

// ---- Saving works

namespace {

// A work's file written in order from a copy of its record and of its picture's record, which are the writer's alone.
// A preview that `encode` makes there goes back to the record on the main thread, unless a later save of the same kind
// (`saves` has moved on) has replaced it meanwhile. `owner` is the store's life, taken here on the main thread: the
// writer may run the job after the store is gone.
template <class Work>
void PostWorkWrite(Owner owner, const std::string& path, const std::shared_ptr<Work>& record, const ImageInfo& picture,
                   std::function<Bytes()> encode, const uint64_t& saves) {
  auto copy = std::make_shared<Work>(*record);
  copy->SetImageInfo(CopyOfRecord(picture));
  // Never left out for a later write of the work: an index write posted between them may name it.
  const auto write = [owner = std::move(owner), path, copy, encode = std::move(encode), save = saves, &saves,
                      live = std::weak_ptr<Work>(record)] {
    if (encode) copy->Preview = encode();
    Serializer::SaveToFile(path, *copy);
    if (!encode) return;
    MainThread::Post(owner, [save, &saves, live, bytes = std::move(copy->Preview)]() mutable {
      const auto work = live.lock();
      if (work && save == saves) work->Preview = std::move(bytes);
    });
  };
  SavesInOrder::Post(path, write, /*keepsWritesBefore=*/false);
}

}  // namespace

std::shared_ptr<SavedWorkData> SavedWorksList::Save(std::shared_ptr<ImageInfo> imageInfo, WorkPreview preview,
                                                    float timer, std::shared_ptr<SavedWorkData> savedWorkData,
                                                    bool completed, bool onExit, bool emptyProgress,
                                                    std::optional<DateTime> dateTime, bool didntSaveSwl) {
  auto record = savedWorkData ? std::move(savedWorkData) : CreateNewSwdBeforeSave(imageInfo);
  const bool firstCompletion = completed && !record->Completed;
  // An autosave's files are written in order on another thread, from copies that are the writer's alone: the game
  // goes on changing the work, its picture's record and the rows while they are encoded. Its preview is encoded
  // there too, and reaches the work here on a later frame. A preview that is shown at once (the menu's cells after
  // leaving, the win window) comes encoded, or is encoded here on leaving.
  const bool unwaited = !didntSaveSwl && SavesInOrder::Unwaited::Active();
  std::optional<Bitmap> pixels;
  if (Bitmap* given = std::get_if<Bitmap>(&preview); given && unwaited && !onExit) {
    pixels = std::move(*given);
  } else if (given) {
    preview = EncodePng(*given);
  }
  Bytes encoded = pixels ? std::move(record->Preview) : std::move(std::get<Bytes>(preview));
  record->Init(imageInfo, std::move(encoded), timer, completed);
  if (completed) record->WasCompleted = true;
  record->EmptyProgress = emptyProgress;

  // A record of an old version may have no file name while its file exists; it is written all the same, or the
  // progress of this session would be lost.
  if (record->FileName.empty()) record->SetFile(imageInfo->Id);
  ++m_worksSaved;
  if (unwaited) {
    std::function<Bytes()> encode;
    if (pixels) encode = [shown = std::make_shared<const Bitmap>(std::move(*pixels))] { return EncodePng(*shown); };
    PostWorkWrite(Owner(this), record->FullFileName(), record, *imageInfo, std::move(encode), m_worksSaved);
  } else {
    Serializer::SaveToFile(record->FullFileName(), *record);
  }
  if (!record->History2()) record->InitHistory();

  // The cloud takes the work's file as it was written, and refuses it if the write failed: written in order, it hears
  // of the work once the file, the index and the cloud's record are on the disk.
  auto tellCloud = [id = record->Id, keep = !completed || imageInfo->IsPhoto()] {
    CloudManager* cloud = CloudManager::Instance();
    if (!cloud) return;
    const std::string saves = AppPathsConfig::SavesPath();
    if (keep) {
      cloud->SaveRecord(saves, id + kSaveExtension, kSavesKind);
      cloud->SaveRecord(saves, id + kHistoryExtension, kSavesKind);  // Refused: it stays on the device.
    } else {
      cloud->DeleteRecord(id + kSaveExtension);
      cloud->DeleteRecord(id + kHistoryExtension);
    }
  };
  EndWorkSave(*record,
              {.completed = completed,
               .firstCompletion = firstCompletion,
               .onExit = onExit,
               .unwaited = unwaited,
               .dateTime = dateTime,
               .didntSaveSwl = didntSaveSwl},
              std::move(tellCloud));
  return record;
}

std::shared_ptr<SavedWorkData3D> SavedWorksList::Save3D(std::shared_ptr<ImageInfo> imageInfo, ShotPreview preview,
                                                        float timer, std::shared_ptr<SavedWorkData3D> savedWorkData,
                                                        bool completed, const std::vector<HistoryStep>* history,
                                                        std::vector<bool> progress, bool onExit,
                                                        std::optional<DateTime> dateTime, bool didntSaveSwl) {
  auto record = savedWorkData ? std::move(savedWorkData) : std::make_shared<SavedWorkData3D>();
  const bool firstCompletion = completed && !record->Completed;
  // A 3D save nobody waits for (the autosave, leaving, completing) is written as the 2D one is, from copies. The
  // autosave's shot is encoded on the writer; on leaving, the shot is shown at once (the menu's cells, the win
  // window), so it is encoded here. A work's first save chooses its file from those on the disk and those on their
  // way there.
  const bool unwaited = !didntSaveSwl && SavesInOrder::Unwaited::Active();
  std::function<Bytes()> encode;
  if (auto* given = std::get_if<std::function<Bytes()>>(&preview); given && unwaited && !onExit) {
    encode = std::move(*given);
  } else if (given) {
    preview = *given ? (*given)() : Bytes{};
  }
  Bytes encoded = encode ? std::move(record->Preview) : std::move(std::get<Bytes>(preview));
  record->Init(imageInfo, std::move(encoded), timer, completed, history, std::move(progress));
  if (completed) record->WasCompleted = true;

  const std::string saves = AppPathsConfig::SavesPath();
  std::string path = record->FullFileName();
  const auto taken = [](const std::string& file) { return Exists(file) || SavesInOrder::Pending(file); };
  if (record->FileName.empty() && taken(path)) {
    // Another work already has this file: take the picture id with the first free number.
    for (int n = 0;; ++n) {
      const std::string name = imageInfo->Id + "_" + std::to_string(n);
      if (taken(saves + name + kSaveExtension)) continue;
      path = saves + name + kSaveExtension;
      record->SetFile(name);
      break;
    }
  } else if (record->FileName.empty()) {
    record->SetFile(imageInfo->Id);
  }
  ++m_works3DSaved;
  if (unwaited) {
    PostWorkWrite(Owner(this), path, record, *imageInfo, std::move(encode), m_works3DSaved);
  } else {
    Serializer::SaveToFile(path, *record);
  }

  // The cloud takes the work's file as it was written: written in order, it hears of the work once the file, the
  // index and the cloud's record are on the disk.
  auto tellCloud = [saves, id = record->Id, completed] {
    CloudManager* cloud = CloudManager::Instance();
    if (!cloud) return;
    if (completed) {
      cloud->DeleteRecord(id + kSaveExtension);
    } else {
      cloud->SaveRecord(saves, id + kSaveExtension, kSavesKind);
    }
  };
  EndWorkSave(*record,
              {.completed = completed,
               .firstCompletion = firstCompletion,
               .onExit = onExit,
               .unwaited = unwaited,
               .is3D = true,
               .dateTime = dateTime,
               .didntSaveSwl = didntSaveSwl},
              std::move(tellCloud));
  return record;
}

void SavedWorksList::EndWorkSave(const ISavedWorkData& record, const SaveEnd& end, Action<> tellCloud) {
  const bool toCloud = end.onExit && CloudManager::Instance();
  if (toCloud && !end.unwaited) tellCloud();
  if (!end.completed) lastUncomplitedSaveId = record.Id;

  UpdateRow(record, end.dateTime, !end.is3D);
  if (end.didntSaveSwl) return;
  if (end.unwaited && end.is3D) {
    // Those told of the save hear of it once the index is written, as they would have at once. On leaving, the
    // cloud's record goes after the index, from the same copy.
    auto copy = IndexCopierOf().CopyOf(*m_dict);
    SavesInOrder::Save(m_indexPath, copy);
    SavesInOrder::AfterAll([owner = Owner(this), this] {
      if (owner.IsAlive()) OnWorksSaved.Raise();
    });
    if (end.onExit) SaveInOrder(false, true, std::move(copy));
  } else if (end.unwaited) {
    // On leaving, the cloud's record goes after the index, from the same copy.
    SaveInOrder(true, end.onExit, IndexCopierOf().CopyOf(*m_dict));
  } else {
    Save(end.is3D);
    if (end.onExit) SaveCloudInfo();
  }
  if (toCloud && end.unwaited) SavesInOrder::AfterAll(std::move(tellCloud));
  if (end.firstCompletion) WorkCompleted.Raise();
}

void SavedWorksList::SavePreview3D(const std::shared_ptr<ImageInfo>& imageInfo,
                                   const std::shared_ptr<SavedWorkData3D>& record, std::function<Bytes()> encode) {
  if (!imageInfo || !record || record->FileName.empty() || !encode) return;
  ++m_works3DSaved;
  PostWorkWrite(Owner(this), record->FullFileName(), record, *imageInfo, std::move(encode), m_works3DSaved);
  // Those told of a save hear of the new preview once it is written, as after a whole save.
  SavesInOrder::AfterAll([owner = Owner(this), this] {
    if (owner.IsAlive()) OnWorksSaved.Raise();
  });
}

void SavedWorksList::RefreshIndexCopy() { IndexCopierOf().Refresh(*m_dict); }

IndexCopier& SavedWorksList::IndexCopierOf() {
  if (!m_indexCopier) m_indexCopier = std::make_shared<IndexCopier>();
  return *m_indexCopier;
}

// A 3D save leaves the was-completed flag, the filter, the meta flag and the book fields of a found row alone.
// The answers kept over all rows take the save's change without a walk where they were current before it; the new
// row is made before, since making it tells others of it, who may ask the store.
void SavedWorksList::UpdateRow(const ISavedWorkData& record, std::optional<DateTime> dateTime, bool allFields) {
  const std::string& pictureId = record.ImageInfo()->Id;
  const auto listed = Index().find(pictureId);
  const bool newPicture = listed == Index().end();
  auto row = newPicture ? nullptr : FindRow(listed->second, record.Id);
  const std::shared_ptr<SavedWorkInfo> added = row ? nullptr : CreateNewSwi(record);
  const bool kept = KeptIsCurrent();
  auto& rows = (*m_dict)[pictureId];
  IndexCopierOf().Changed(pictureId);
  WorkChanged(record.Id);
  if (added) {
    rows.push_back(added);
    added->DateTime = added->LastGameQuit = dateTime.value_or(Clock::Now());
    if (kept) KeepSavedRow(pictureId, added, std::nullopt, false, newPicture);
    return;
  }
  const DateTime dateBefore = row->DateTime;
  const bool completedBefore = row->Completed;
  // A save is later than the one it goes on from, also when that came from a machine whose clock is ahead of this
  // one's: the cloud keeps the later of two saves of a work.
  const DateTime now = Clock::Now();
  row->DateTime = row->LastGameQuit =
      dateTime.value_or(now > row->DateTime ? now : row->DateTime + TimeSpan::FromMilliseconds(1));
  row->Completed = record.Completed;
  if (kept) KeepSavedRow(pictureId, row, dateBefore, completedBefore, false);
  row->IsEmptyProgress = record.EmptyProgress;
  RecordBoardCounts(*row, record);
  if (!allFields) return;
  row->IsWasCompleted = record.WasCompleted;
  row->FilterId = record.FilterId;
  row->IsMeta = record.IsMeta;
  if (record.ImageInfo()->ImageType() == ImageType::Book) {
    row->IsBook = true;
    row->IndexInBook = record.ImageInfo()->GetIndexInBook();
    row->BookId = record.ImageInfo()->GetBookId();
  }
}

// The counts of the open board or model, when it is this work's: a row made for another work while one is open, as
// the check after a cloud sync makes them, must not take the open work's counts.
void SavedWorksList::RecordBoardCounts(SavedWorkInfo& row, const ISavedWorkData& record) const {
  const std::string& pictureId = record.ImageInfo()->Id;
  if (record.Is3D()) {
    const auto game = GameController::Instance();
    if (game && game->GetImageInfo() && game->GetImageInfo()->Id == pictureId) {
      row.PixelCurrentCount = game->colorsCounter;
      row.PixelCount = game->MaxVoxCount;
    }
    return;
  }
  const auto session = NewWorkbookManager::Instance();
  const NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  if (!board || !board->GetImageInfo() || board->GetImageInfo()->Id != pictureId) return;
  // Before its first save the session has no work yet; after it, its work must be this one.
  if (const auto open = session->GetSavedWork(); open && open->Id != record.Id) return;
  row.PixelCurrentCount = board->ColoredPixCount();
  row.PixelCount = board->AllPixelsCount();
}

std::shared_ptr<SavedWorkData> SavedWorksList::CreateNewSwdBeforeSave(const std::shared_ptr<ImageInfo>& imageInfo) {
  auto record = std::make_shared<SavedWorkData>();
  record->IsMeta = imageInfo->IsMeta();
  const auto manager = MainManager::Instance();
  const auto opsCore = manager ? manager->GetOpsCore() : nullptr;
  const bool opsLevel = opsCore && opsCore->IsOpsLevel(imageInfo->Id);  // Asked for every picture.
  record->IsEventImage = record->IsMeta || EventManager::Instance().IsEventImage(*imageInfo) || opsLevel;
  return record;
}

namespace {

template <class Record>
std::shared_ptr<Record> RebuildCompleted(std::shared_ptr<ImageInfo> imageInfo, Bytes preview,
                                         const SavedWorkInfo& row) {
  auto record = std::make_shared<Record>(row.Id);
  record->ISavedWorkData::Init(std::move(imageInfo), std::move(preview), kRebuiltWorkSeconds, true);
  record->WasCompleted = row.IsWasCompleted;
  record->EmptyProgress = row.IsEmptyProgress;
  record->IsEventImage = row.IsEventImage;
  record->IsMeta = row.IsMeta;
  record->SetFile(row.Id);
  record->FilterId = row.FilterId;
  return record;
}

}  // namespace

std::shared_ptr<SavedWorkData> SavedWorksList::CreateNewSwd(std::shared_ptr<ImageInfo> imageInfo, Bytes preview,
                                                            const SavedWorkInfo& row) {
  return RebuildCompleted<SavedWorkData>(std::move(imageInfo), std::move(preview), row);
}

std::shared_ptr<SavedWorkData3D> SavedWorksList::CreateNewSwd3d(std::shared_ptr<ImageInfo> imageInfo, Bytes preview,
                                                                const SavedWorkInfo& row) {
  return RebuildCompleted<SavedWorkData3D>(std::move(imageInfo), std::move(preview), row);
}

std::shared_ptr<SavedWorkInfo> SavedWorksList::CreateNewSwi(const ISavedWorkData& record) {
  const ImageInfo& picture = *record.ImageInfo();
  auto row = CreateNewSwi(record, Clock::Now());
  if (row->IsBook && !SaveOfImageIdExists(picture.Id)) AnalyticsManager::Instance().BookStart(picture);
  if (!record.WasCompleted && picture.ImageType() == ImageType::Bonus) {
    if (const auto manager = MainManager::Instance()) manager->HandleLiveopsOnboaring(picture);
  }
  return row;
}

std::shared_ptr<SavedWorkInfo> SavedWorksList::CreateNewSwi(const ISavedWorkData& record, DateTime savedTime) {
  auto row = std::make_shared<SavedWorkInfo>(record.Id, savedTime, record.Completed, record.FilterId,
                                             *record.ImageInfo(), record.IsMeta, std::nullopt);
  // A row rebuilt from its file names its book list too, or the work would no longer show in its book.
  if (row->IsBook) row->BookListID = MigrationTranslate::MTGetListIDBook(*record.ImageInfo());
  row->IsEmptyProgress = record.EmptyProgress;
  row->IsEventImage = record.IsEventImage;
  // A work completed once and started again keeps the flag, also when its row is made anew from its file.
  row->IsWasCompleted = row->IsWasCompleted || record.WasCompleted;
  RecordBoardCounts(*row, record);
  return row;
}

void SavedWorksList::SetLastUncomplitedSave(const ISavedWorkData* record) {
  if (record) lastUncomplitedSaveId = record->Id;
}

// ---- Loading works

std::string SavedWorksList::GetPathToSave(const std::string& id) {
  return AppPathsConfig::SavesPath() + id + kSaveExtension;
}

bool SavedWorksList::CheckById(const std::string& saveId) const {
  const std::string path = GetPathToSave(saveId);
  SavesInOrder::WaitFor(path);  // As for a load: a work's first file may still be on its way to the disk.
  return Exists(path);
}

std::shared_ptr<ISavedWorkData> SavedWorksList::LoadById(const std::string& saveId, LoadHandler endCallBack) {
  if (!endCallBack) return Load(GetPathToSave(saveId));
  Routine::Start(RoutineHost(), WaitForWork(saveId, std::move(endCallBack)));
  return nullptr;
}

// A work that the cloud sync is still fetching is handed over once it arrives, as long as the menu is shown.
Task<> SavedWorksList::WaitForWork(std::string saveId, LoadHandler endCallBack) {
  const std::string path = GetPathToSave(saveId);
  while (!Exists(path)) {
    if (!World::IsActiveScene(scenes::kMenu)) co_return;
    co_await WaitSeconds(kWorkPollSeconds);
  }
  co_await NextFrame();
  if (World::IsActiveScene(scenes::kMenu)) endCallBack(Load(path));
}

Owner SavedWorksList::RoutineHost() const {
  const auto host = CoroutineController::Instance();
  return host ? Owner(host) : Owner(this);
}

std::shared_ptr<ISavedWorkData> SavedWorksList::Load(const std::string& fileName) const {
  SavesInOrder::WaitFor(fileName);  // A work's first file may still be on its way to the disk.
  if (!Exists(fileName)) return nullptr;
  return Serializer::LoadFromFile<ISavedWorkData>(fileName, /*oldVersionBinder=*/true);
}

std::vector<std::shared_ptr<ISavedWorkData>> SavedWorksList::LoadAll(const std::vector<std::string>& files) {
  std::vector<std::string> present;
  std::vector<size_t> places;
  for (size_t index = 0; index < files.size(); ++index) {
    SavesInOrder::WaitFor(files[index]);
    if (!Exists(files[index])) continue;
    present.push_back(files[index]);
    places.push_back(index);
  }
  std::vector<std::shared_ptr<ISavedWorkData>> records(files.size());
  std::vector<std::shared_ptr<ISavedWorkData>> loaded =
      Serializer::LoadFromFiles<ISavedWorkData>(present, /*oldVersionBinder=*/true);
  for (size_t index = 0; index < places.size(); ++index) records[places[index]] = std::move(loaded[index]);
  return records;
}

std::shared_ptr<ISavedWorkData> SavedWorksList::Load(NumberColoring& board, const std::string& fileName) const {
  auto record = Load(fileName);
  if (record) record->Apply(board);
  return record;
}

}  // namespace dotloom
