// The merge of the saved works and photo pictures with the cloud's index: deletions travel both ways, the newer copy
// of each work wins, missing files go up or come down, and finished works are rebuilt from their pictures.
//
// The local side is the store's own collections, which deleting a work changes, so every walk that may delete goes
// over a copy.
#include <filesystem>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/storage/old_save_data_dictionary.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/google_play_connector.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_rows.h"
#include "game/saves/saved_works_list.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr char kTitle[] = "CheckCloudInfo (images/photos)";
constexpr char kPhotoExtension[] = ".ast";
constexpr char kNoStore[] = "savedWorksList is null. Maybe app initialization is not completed yet?";
// TryToFixSwiFromCloud looks for this mark anywhere in an image id: "3f2a-91" counts as a photo's
// id, "cat12" does not.
constexpr char kPhotoIdMark = '-';  // Photo pictures have GUID ids; catalogue pictures never do.

Handle<MainMenu> CurrentMainMenu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

// Takes the overload with an error code, so a path that can't be examined counts as absent and
// does not throw into the merge.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Divides the works into two kinds. Rows that pass are not uploaded or fetched, since
// GenerateOneWork rebuilds them from the catalogue's picture. Unfinished works, and photo works
// even when finished, depend on their own files.
bool IsFinishedPicture(const SavedWorkInfo& row) { return row.Completed && !row.IsPhoto; }

bool EndsWith(const std::string& text, std::string_view ending) { return text.ends_with(ending); }

// Cuts by length alone, so the caller must know that the name ends with this ending. A name
// shorter than the ending would come back whole, because the subtraction wraps round to a huge
// count.
std::string Strip(const std::string& name, std::string_view ending) {
  return name.substr(0, name.size() - ending.size());
}

bool HasPhoto(const PhotoInfoList& photos, const std::string& id) {
  return std::ranges::any_of(photos, [&](const auto& photo) { return photo && photo->Id == id; });
}

void ReportHostile(const std::string& what, const std::string& why = "is not a file name") {
  Log::Warning("The cloud's index names what it may not: " + what + " " + why);
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::invalid_value,
                                             "[Cloud] " + what, what + " " + why, true);
}

bool IsPhotoRow(const std::shared_ptr<SavedWorkInfo>& row) { return row && row->IsPhoto; }

// A photo's id never names a picture of the catalogue, nor one that has works of its own here: a photo under such an
// id would take those works with it when it is deleted.
bool IsPictureId(const std::string& id, const SavedWorksDict& local) {
  // Without a catalogue entry the local rows decide. An id whose rows are all photo works, or
  // whose list is empty, may still be a photo's; one ordinary row among them, or a null one, makes
  // it a picture's.
  if (DataManager::Instance().GetAnyImageInfo(id)) return true;
  const auto rows = local.find(id);
  return rows != local.end() && !std::ranges::all_of(rows->second, IsPhotoRow);
}

// Only rows and photos whose ids name a file of their own come into the merge.
SavedWorksDict SafeRows(const SavedWorksDict& dict) {
  // Null rows are dropped as well. CheckSaves and DownloadCloudToLocal dereference the rows of
  // m_cloudDict without a check and rely on this.
  SavedWorksDict safe;
  for (const auto& [imageId, rows] : dict) {
    if (!IsSafeFileName(imageId + kPhotoExtension)) {
      ReportHostile(imageId);
      continue;
    }
    // The picture's entry is made before its rows are looked at, so it stays even when none of
    // them is kept, and DownloadCloudToLocal still unlocks that picture.
    auto& kept = safe[imageId];
    for (const auto& row : rows) {
      if (!row) continue;
      if (IsSafeFileName(row->Id + CloudManager::extHis)) {
        kept.push_back(row);
      } else {
        ReportHostile(row->Id);
      }
    }
  }
  return safe;
}

// Works like SafeRows for the photo lists: refused entries are reported and left out while the
// rest go on, and the result holds no null, which CheckPhotos relies on. The local rows are needed
// to tell a photo's id from a picture's.
PhotoInfoList SafePhotos(const PhotoInfoList& photos, const SavedWorksDict& local) {
  PhotoInfoList safe;
  for (const auto& photo : photos) {
    if (!photo) continue;
    if (!photo->Id.empty() && !IsSafeFileName(photo->Id + kPhotoExtension)) {
      ReportHostile(photo->Id);
    } else if (!photo->Id.empty() && IsPictureId(photo->Id, local)) {
      ReportHostile(photo->Id, "is a picture, not a photo");
    } else {
      safe.push_back(photo);
    }
  }
  return safe;
}

}  // namespace

// Null until the MainManager exists and has its list. CheckCloudInfo turns that into an exception,
// while the methods that handle arriving files simply return.
std::shared_ptr<SavedWorksList> CloudManager::Store() const {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// Flattens the dictionary to one entry per work id. If an id is listed twice, the first row met
// stays. The entries point to the same row objects as the dictionary, so a change made through the
// index, as in KeepCloudCounts or SaveWorkUpdated, reaches the listed row.
CloudManager::RowsById CloudManager::IndexById(const SavedWorksDict& dict) {
  RowsById rows;
  for (const auto& [imageId, list] : dict) {
    for (const auto& row : list) {
      if (row) rows.try_emplace(row->Id, row);
    }
  }
  return rows;
}

// Returns true only when it changed the row. Once marked as a photo the row no longer passes
// IsFinishedPicture, so CheckExistFiles looks for its file in the cloud and does not try to
// rebuild it.
bool CloudManager::TryToFixSwiFromCloud(SavedWorkInfo& row, const std::string& imageId) {
  if (row.IsPhoto || !Contains(imageId, std::string(1, kPhotoIdMark))) return false;
  row.IsPhoto = true;
  return true;
}

// ---- The cloud index arrived

void CloudManager::CheckCloudInfo(const std::string& path, std::optional<ByteView> bytes) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) throw std::logic_error(kNoStore);
  store->GetPhotos();
  const std::shared_ptr<CloudInfo> live = store->ToCloudInfo();
  m_localDict = live->m_dict;
  m_localPhotoList = live->m_photoList;
  // Rows remembered from an earlier merge must not be put back by KeepLocal after this one.
  m_replacedRows.clear();
  std::string result;
  // There is no index to compare with, so the local files just go up. m_cloudInfo is not set on
  // this path.
  if (path == GooglePlayConnector::kEmpty) {
    FillEmptyCloud();
    result = "Cloud: empty";
  } else {
    std::exception_ptr error;
    std::shared_ptr<CloudInfo> cloud;
    if (bytes) {
      const OlderDotNetVersionMigrationBinder::Scope binder(true);  // As the file is read.
      cloud = Serializer::LoadFromStream<CloudInfo>(*bytes, &error);
    } else {
      cloud = Serializer::LoadFromFile<CloudInfo>(path, &error, /*oldVersionBinder=*/true);
    }
    // Whatever the loader returned along with an error is discarded, so a half-read index is never
    // merged.
    if (error) {
      cloud = nullptr;
      AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::parse_error,
                                                 "[Cloud] " + path, DescribeException(error), true);
    }
    LogSyncState(kTitle, true, cloud ? "Cloud: not null" : "Cloud: null");
    // An index that does not load is handled like an empty cloud as far as uploads go, but the
    // early return skips the writing of the photo list and the cloud's record at the end.
    if (!cloud) {
      FillEmptyCloud();
      m_isSavesSynced = m_isPhotosSynced = true;
      store->CheckSavedWorksAfterSync();
      return;
    }
    // CheckExistFiles does nothing until this is set, so it marks that an index has been merged.
    m_cloudInfo = cloud;
    TakeCloudCollections(*cloud);
    CheckSaves();
    CheckPhotos();
    result = "Merged";
  }
  LogSyncState(kTitle, false, result);
  // The photo list and the cloud's record, which holds the whole index, are written in order, and the cloud hears of
  // the record once it has landed.
  store->SaveListsInOrder({.photos = true, .cloudInfo = true});
}

// Needs m_localDict to be set already, because SafePhotos checks the photo ids against the works
// that are here.
void CloudManager::TakeCloudCollections(const CloudInfo& cloud) {
  m_cloudDict = SafeRows(*cloud.m_dict);
  m_cloudDeleteDict = SafeRows(*cloud.m_deleteDict);
  m_cloudPhotoList = SafePhotos(*cloud.m_photoList, *m_localDict);
  m_cloudDeleteList = SafePhotos(*cloud.m_photoDeleteList, *m_localDict);
}

void CloudManager::FillEmptyCloud() {
  const std::string downloads = AppPathsConfig::DownloadsPath();
  for (const auto& photo : *m_localPhotoList) {
    if (photo && !photo->Id.empty()) SaveRecord(downloads, photo->Id + kPhotoExtension, "Photos");
  }
  m_isPhotosSynced = true;
  UploadLocalToCloudAll();
}

// Finished pictures stay behind, since another device can rebuild them from the index row alone.
// The store is asked to check its works only after the synced flag is set.
void CloudManager::UploadLocalToCloudAll() {
  const std::shared_ptr<SavedWorksList> store = Store();
  for (const auto& [imageId, rows] : *m_localDict) {
    for (const auto& row : rows) {
      if (row && !IsFinishedPicture(*row)) UploadWork(*row);
    }
  }
  m_isSavesSynced = true;
  store->CheckSavedWorksAfterSync();
}

// A row whose file is not here is skipped, so callers may pass any row. The store itself must
// exist.
void CloudManager::UploadWork(const SavedWorkInfo& row) {
  if (!Store()->CheckById(row.Id)) return;
  const std::string saves = AppPathsConfig::SavesPath();
  SaveRecord(saves, row.Id + extDat, "Saves");
  SaveRecord(saves, row.Id + extHis, "Saves");  // Refused: the step log stays on the device.
}

// ---- Saved works

void CloudManager::CheckSaves() {
  const std::shared_ptr<SavedWorksList> store = Store();
  // Joining the local deletions to the cloud's first lets one walk serve both directions: a work
  // deleted here leaves m_cloudDict and is not downloaded again, and a work deleted elsewhere
  // leaves the store.
  ToAddDeleteDict();
  const SavedWorksDict cloudDeleted = m_cloudDeleteDict;
  for (const auto& [imageId, deletedRows] : cloudDeleted) {
    for (const auto& deleted : deletedRows) {
      const auto local = m_localDict->find(imageId);
      if (local != m_localDict->end() && FindRow(local->second, deleted->Id)) store->Delete(deleted->Id);
      // Only the rows go. A picture whose list becomes empty keeps its key in m_cloudDict, so it
      // still counts as one the cloud knows.
      if (const auto cloud = m_cloudDict.find(imageId); cloud != m_cloudDict.end()) {
        std::erase_if(cloud->second, [&](const auto& row) { return row->Id == deleted->Id; });
      }
    }
  }
  // Runs after the deletions, so deleted works take no part, and before DownloadCloudToLocal,
  // which may replace the local rows whose counts are compared here.
  KeepCloudCounts();
  UploadLocalToCloud();
  if (m_cloudDict.size() < m_localDict->size()) {
    m_isSavesSynced = true;
    store->CheckSavedWorksAfterSync();
  }
  AnalyticsManager::Instance().Backup_restore();
  DownloadCloudToLocal();
}

// Makes m_cloudDeleteDict the union of both sides, matched by work id. If the cloud lists A as
// deleted and the store lists A and B, only B is added.
void CloudManager::ToAddDeleteDict() {
  for (const auto& [imageId, localRows] : Store()->DeleteDict()) {
    const auto cloud = m_cloudDeleteDict.find(imageId);
    if (cloud == m_cloudDeleteDict.end()) {
      m_cloudDeleteDict[imageId] = localRows;
      continue;
    }
    for (const auto& row : localRows) {
      if (row && !FindRow(cloud->second, row->Id)) cloud->second.push_back(row);
    }
  }
}

// A row that the start-up check rebuilt from its file, after the index here was lost, is dated by the file and knows
// no counts; whether it or the cloud's row of the same save wins, the work keeps its share.
void CloudManager::KeepCloudCounts() {
  const RowsById cloudRows = IndexById(m_cloudDict);
  bool taken = false;
  for (const auto& [id, local] : IndexById(*m_localDict)) {
    // The |= is needed: with a short-circuiting || the first row that took counts would keep
    // TakeCountsOf from running for the rest.
    if (const auto cloud = cloudRows.find(id); cloud != cloudRows.end()) taken |= TakeCountsOf(*local, *cloud->second);
  }
  if (taken) Store()->SaveInOrder(true, false);
}

void CloudManager::UploadLocalToCloud() {
  const std::shared_ptr<SavedWorksList> store = Store();
  const RowsById cloudRows = IndexById(m_cloudDict);
  for (const auto& [id, local] : IndexById(*m_localDict)) {
    const auto cloud = cloudRows.find(id);
    // Equal dates mean the same save and cause no upload. A local row of 12:05 goes up against a
    // cloud row of 12:00, and so does a work the cloud does not list.
    if (cloud != cloudRows.end() && cloud->second->DateTime >= local->DateTime) continue;
    if (!IsFinishedPicture(*local)) UploadWork(*local);
  }
}

void CloudManager::DownloadCloudToLocal() {
  const std::shared_ptr<SavedWorksList> store = Store();
  std::set<std::string> unlocked = AppData::UnlockedImages.Get();
  std::vector<FinishedRow> finishedRows;
  std::vector<std::string> fetch;
  // Both indexes are taken before the loop starts to replace rows, so the dates compared below are
  // those from before this merge.
  const RowsById localRows = IndexById(*m_localDict);
  const RowsById cloudRows = IndexById(m_cloudDict);
  for (const auto& [imageId, rows] : m_cloudDict) {
    // Each picture in the cloud's index becomes unlocked here, whether or not any of its rows is
    // taken below.
    unlocked.insert(imageId);
    for (const auto& cloudRow : rows) {
      const auto localList = m_localDict->find(imageId);
      const bool listedHere = localList != m_localDict->end() && FindRow(localList->second, cloudRow->Id);
      const auto local = localRows.find(cloudRow->Id);
      const auto cloud = cloudRows.find(cloudRow->Id);
      const bool notNewer =
          local == localRows.end() || cloud == cloudRows.end() || cloud->second->DateTime <= local->second->DateTime;
      // Three things make the cloud's row win: the work is not listed here under this picture, the
      // cloud's date is later, or the file is missing. With both dates at 10:00 and the file
      // present the row is skipped; with the file gone the same row is taken and its file fetched
      // again.
      if (listedHere && notNewer && store->CheckById(cloudRow->Id)) continue;

      // The cloud's row wins; a copy, so that the two indexes never share a row.
      auto taken = std::make_shared<SavedWorkInfo>(*cloudRow);
      auto& list = (*m_localDict)[imageId];
      const auto same = std::ranges::find_if(list, [&](const auto& row) { return row && row->Id == taken->Id; });
      // The old row must be remembered before it is overwritten below. The key is the file name,
      // because that is what FinishDownload and KeepLocal are given, and a null row means that the
      // work was not listed here before.
      m_replacedRows[taken->Id + extDat] = {imageId, same != list.end() ? *same : nullptr};
      if (same != list.end()) {
        *same = taken;
      } else {
        list.push_back(taken);
      }
      if (!IsFinishedPicture(*taken)) {
        fetch.push_back(taken->Id + extDat);
        if (!taken->Is3D) fetch.push_back(taken->Id + extHis);
      } else {
        finishedRows.push_back({taken, imageId});
      }
    }
  }
  StartRoutine(GenerateCompletedWorks(std::move(finishedRows)));
  // Counts the work files still awaited, which CountDownDownload takes down one by one. Names of
  // step logs are skipped before the increment, so three ordinary unfinished works put six names
  // in the list but leave the count at 3.
  m_coutReqeuests = 0;
  const std::string saves = AppPathsConfig::SavesPath();
  for (const std::string& name : fetch) {
    if (Contains(name, extHis)) continue;  // Step logs never travel.
    GetOneRecordFromCloud(saves, name);
    ++m_coutReqeuests;
  }
  AppData::UnlockedImages.Set(unlocked);
  // Set while files may still be on their way: the rows are merged, and that is what
  // CheckExistFiles waits for.
  m_isSavesSynced = true;
  if (const Handle<MainMenu> menu = CurrentMainMenu()) {
    if (AppData::BookSavesRewritedAfterSync.Get()) menu->MyWorksViewReinit(false);
    menu->UpdateLibraryWorksList();
  }
  OnUpdateSaves.Raise();
  store->RewriteBooksSaves(true);
}

// ---- Finished works, rebuilt from their pictures

Task<> CloudManager::GenerateCompletedWorks(std::vector<FinishedRow> rows) {
  // No work is rebuilt in the frame that started the routine, which leaves DownloadCloudToLocal
  // time to request its files first.
  co_await NextFrame();
  // Before the catalogue is filled, GetAnyImageInfo could miss a picture it will soon have, and
  // GenerateOneWork would then build an ImageInfo from the row instead.
  co_await WaitUntil([] { return DataManager::Instance().ImagesInfoUpdated.load(); });
  for (const FinishedRow& finishedRow : rows) {
    if (finishedRow.row->IsPhoto) continue;
    // A co_await may not stand inside a catch handler, so the failure is noted here and dealt with
    // after it. One work that fails does not stop the rows behind it.
    bool failed = false;
    try {
      co_await GenerateOneWorkWithWaiter(finishedRow.row, finishedRow.imageId);
    } catch (const std::exception& error) {
      Log::Error("ImageInfo id: " + finishedRow.imageId + ": " + error.what());
      failed = true;
    }
    if (failed) {
      TryToFixSwiFromCloud(*finishedRow.row, finishedRow.imageId);
      co_await NextFrame();
    }
  }
}

// Turns the callback of GenerateOneWork into something to await, which makes
// GenerateCompletedWorks handle one work at a time. The flag is shared because the callback may
// run after this frame of the call is suspended. An exception thrown before the picture is
// requested passes on to the awaiting caller.
Task<> CloudManager::GenerateOneWorkWithWaiter(std::shared_ptr<SavedWorkInfo> row, std::string imageId) {
  auto answered = std::make_shared<bool>(false);
  GenerateOneWork(std::move(row), std::move(imageId), [answered] { *answered = true; });
  co_await WaitUntil([answered] { return *answered; });
}

Task<> CloudManager::GenerateOneWorkWhenCatalogueIsReady(std::shared_ptr<SavedWorkInfo> row, std::string imageId) {
  co_await WaitUntil([] { return DataManager::Instance().ImagesInfoUpdated.load(); });
  try {
    // The row is moved but the id is copied, because the handler below still needs it for the log.
    // The exception is caught here because CheckExistFiles starts this routine without awaiting
    // it.
    GenerateOneWork(std::move(row), imageId);
  } catch (const std::exception& error) {
    Log::Error("ImageInfo id: " + imageId + ": " + error.what());
  }
}

// Finds the picture, asks for its PNG, and from the answer builds a 2D or 3D record that is posted
// for writing. It returns before the file exists; done tells only that the answer has been
// handled, not that the record is on disk.
void CloudManager::GenerateOneWork(std::shared_ptr<SavedWorkInfo> row, std::string imageId, Action<> done) {
  DataManager& catalogue = DataManager::Instance();
  std::shared_ptr<ImageInfo> picture = catalogue.GetAnyImageInfo(imageId);
  if (!picture) {
    // The row gets the id it is listed under before an ImageInfo is built from it, and the index
    // is saved because the row has changed. An id it already has is left alone.
    if (IsNullOrEmpty(row->ImageInfoId)) {
      row->ImageInfoId = imageId;
      if (const auto store = Store()) store->SaveInOrder(true, false);
    }
    picture = std::make_shared<ImageInfo>(std::shared_ptr<const SavedWorkInfo>(row));  // Throws for a photo row.
  }
  catalogue.GetImagePng(
      picture, Bind(this, [this, row, picture, done](bool, std::optional<std::string>, std::optional<Bytes> png) {
        const std::shared_ptr<SavedWorksList> store = Store();
        // The answer can come much later, so the store is looked up again and may be gone. Without
        // a PNG nothing is written.
        if (png && !png->empty() && store) {
          // Written in order, as nobody waits for it: the row is in the index already, and a finished work whose file
          // a kill leaves missing is rebuilt again by the next sync.
          const std::string path = SavedWorksList::GetPathToSave(row->Id);
          // The outer lambda may hold the path by reference because it is called only in this
          // block. The inner one copies the path and the record, since the posted write can run
          // after this callback has returned.
          const auto post = [&path](auto record) {
            SavesInOrder::Post(path, [path, record] { Serializer::SaveToFile(path, *record); }, false);
          };
          if (row->Is3D) {
            post(store->CreateNewSwd3d(picture, *png, *row));
          } else {
            post(store->CreateNewSwd(picture, *png, *row));
          }
        }
        // Called even when no PNG came; otherwise GenerateOneWorkWithWaiter would wait for ever
        // and hold up the works behind it.
        if (done) done();
      }));
}

// ---- Photos

void CloudManager::CheckPhotos() {
  const std::shared_ptr<SavedWorksList> store = Store();
  ToAddDeletePhotoList();
  const PhotoInfoList cloudDeleted = m_cloudDeleteList;
  for (const auto& deleted : cloudDeleted) {
    if (HasPhoto(*m_localPhotoList, deleted->Id)) store->DeletePhoto(deleted->Id);
    // Taking the photo out of the cloud's list keeps the loop below from adding and downloading it
    // again.
    std::erase_if(m_cloudPhotoList, [&](const auto& photo) { return photo->Id == deleted->Id; });
  }
  const std::string downloads = AppPathsConfig::DownloadsPath();
  for (const auto& photo : PhotoInfoList(*m_localPhotoList)) {
    // Photos are matched by id alone, with no comparison of dates: one that is on both sides is
    // neither sent nor fetched.
    if (photo && !photo->Id.empty() && !HasPhoto(m_cloudPhotoList, photo->Id)) {
      SaveRecord(downloads, photo->Id + kPhotoExtension, "Photos");
    }
  }
  for (const auto& photo : m_cloudPhotoList) {
    if (HasPhoto(*m_localPhotoList, photo->Id)) continue;
    // Listed before its file is requested, so that FileInCloudNotFound can take the entry out
    // again if the cloud has no such file. A copy keeps the two lists from sharing a photo.
    m_localPhotoList->push_back(std::make_shared<PhotoInfo>(*photo));
    GetOneRecordFromCloud(downloads, photo->Id + kPhotoExtension);
  }
  m_isPhotosSynced = true;
}

void CloudManager::ToAddDeletePhotoList() {
  for (const auto& photo : Store()->DeletePhotoList()) {
    if (photo && !HasPhoto(m_cloudDeleteList, photo->Id)) m_cloudDeleteList.push_back(photo);
  }
}

// ---- Files arriving

void CloudManager::FinishDownload(const std::string& fileName) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (fileName.empty() || !store) return;
  // The new file is in place, so the row it replaced can no longer be restored.
  m_replacedRows.erase(fileName);
  // Must come before WriteIndexOnceFetched: the last file awaited takes the count from 1 to 0, and
  // only then does the index get written.
  if (Contains(fileName, extDat)) CountDownDownload(fileName);
  const Handle<MainMenu> menu = CurrentMainMenu();
  if (EndsWith(fileName, extDat)) {
    const std::string id = Strip(fileName, extDat);
    const std::shared_ptr<ISavedWorkData> record = store->LoadById(id);
    // The erase stands first so that the mark goes even when the record does not load. Only a file
    // that was marked in m_adopting can get a row this way.
    const bool adopted = m_adopting.erase(fileName) && record && Adopt(*record);
    if (record && menu) menu->UpdateSavedWork(id, id);
    WriteIndexOnceFetched(adopted);
  } else if (EndsWith(fileName, kPhotoExtension)) {
    const std::string photoId = Strip(fileName, kPhotoExtension);
    if (const auto workId = store->LastSaveOfImageId(photoId); workId && menu) menu->UpdateSavedWork(photoId, *workId);
    store->SaveListsInOrder({.photos = true});
  }
}

// Gathers the index writes of a batch into one. With three files awaited, the first two arrivals
// only set the flags and the third writes. The cloud's record is included if any of the calls
// asked for it, and the flags are cleared as they are used.
void CloudManager::WriteIndexOnceFetched(bool cloudInfo) {
  m_indexToWrite = true;
  m_cloudInfoToWrite |= cloudInfo;
  const std::shared_ptr<SavedWorksList> store = Store();
  if (m_coutReqeuests > 0 || !store) return;
  store->SaveInOrder(std::exchange(m_indexToWrite, false), std::exchange(m_cloudInfoToWrite, false));
}

// A work file that no row named gets a row of its own, dated as it arrived, like a file that the check of the saves
// finds here without one.
bool CloudManager::Adopt(const ISavedWorkData& record) {
  const std::shared_ptr<SavedWorksList> store = Store();
  // A record without an ImageInfo has no picture to be listed under, and an id that is already
  // listed anywhere must not get a second row.
  if (!record.ImageInfo() || IndexById(store->Dict()).contains(record.Id)) return false;
  store->Dict()[record.ImageInfo()->Id].push_back(store->CreateNewSwi(record, Clock::Now()));
  return true;
}

void CloudManager::CountDownDownload(const std::string&) {
  if (--m_coutReqeuests > 0) return;
  if (const auto store = Store()) store->CheckSavedWorksAfterSync();
  const Handle<MainMenu> menu = CurrentMainMenu();
  // The exchange runs only when there is a menu, so an absent menu does not use up the one rebuild
  // that this flag allows.
  if (menu && !std::exchange(finished, true)) menu->MyWorksViewReinit(false);
}

// A row whose own file is here stays: the cloud lacking a copy of it loses nothing here.
void CloudManager::FileInCloudNotFound(const std::string& fileName) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) return;
  const Handle<MainMenu> menu = CurrentMainMenu();
  // Work files have a row to restore or remove and a count to take down, which KeepLocal does.
  // What follows deals with photos.
  if (Contains(fileName, extDat)) return KeepLocal(fileName);
  const std::string photoId = Strip(fileName, kPhotoExtension);
  auto& photos = store->GetPhotos();
  const auto photo = std::ranges::find_if(photos, [&](const auto& entry) { return entry && entry->Id == photoId; });
  if (photo == photos.end() || Exists(AppPathsConfig::DownloadsPath() + fileName)) return;
  photos.erase(photo);
  if (const auto works = store->Dict().find(photoId); works != store->Dict().end()) {
    // Only the photo's own works go: rows of a picture that shares the id are no part of it.
    for (const auto& row : works->second) {
      if (!IsPhotoRow(row)) continue;
      for (const char* ending : {extDat, extHis}) {
        // The id is joined into a path that gets deleted, so only an id that forms a plain file
        // name may reach the removal.
        if (IsSafeFileName(row->Id + ending)) std::filesystem::remove(AppPathsConfig::SavesPath() + row->Id + ending);
      }
    }
    std::erase_if(works->second, IsPhotoRow);
    if (works->second.empty()) store->Dict().erase(works);
  }
  if (menu) menu->MyWorksViewReinit(false);
}

void CloudManager::DownloadRefused(const std::string& fileName) {
  Log::Warning("The cloud's copy of " + fileName + " does not load; the one here stays");
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::parse_error,
                                             "[Cloud] " + fileName,
                                             "the cloud's copy of " + fileName + " does not load", true);
  KeepLocal(fileName);
}

// Settles the row of a work whose download failed. File here and an earlier row known: that row
// returns. File here but no earlier row: the listed row stays. No file, but the earlier row is a
// finished picture: it returns to be rebuilt. Otherwise the row is removed. A photo is dropped
// from the list only if its file is missing.
void CloudManager::KeepLocal(const std::string& fileName) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) return;
  const auto replaced = m_replacedRows.find(fileName);
  m_adopting.erase(fileName);
  if (EndsWith(fileName, extDat)) {
    const std::string id = Strip(fileName, extDat);
    const bool fileHere = IsSafeFileName(fileName) && store->CheckById(id);
    // The row that was here comes back when its file is here, or when it is a finished picture, which the check for
    // missing files rebuilds; an unfinished work without a file anywhere could never be opened again.
    const std::shared_ptr<SavedWorkInfo> previous =
        replaced != m_replacedRows.end() ? replaced->second.previous : nullptr;
    const bool restore = previous && (fileHere || IsFinishedPicture(*previous));
    for (auto listed = store->Dict().begin(); listed != store->Dict().end();) {
      auto& rows = listed->second;
      const auto row = std::ranges::find_if(rows, [&](const auto& entry) { return entry && entry->Id == id; });
      if (row != rows.end() && restore) {
        *row = previous;
      } else if (row != rows.end() && !fileHere) {
        rows.erase(row);
        if (rows.empty()) {
          // Erasing yields the next entry, so the continue must skip the increment below, or one
          // picture would be passed over.
          listed = store->Dict().erase(listed);
          continue;
        }
      }
      ++listed;
    }
    if (fileHere) {
      // The good copy here goes up again, so that the cloud stops offering what it lacks or what does not load: in
      // place of the cloud's row, whatever its date, since that row names a file that is not there.
      if (const RowsById cloudRows = IndexById(m_cloudDict); cloudRows.contains(id)) {
        m_resend[id] = cloudRows.at(id)->DateTime;
      }
      if (const auto row = IndexById(store->Dict()); row.contains(id)) UploadWork(*row.at(id));
    }
    if (const Handle<MainMenu> menu = CurrentMainMenu()) menu->MyWorksViewReinit(false);
    // Comes after the rows are settled, so that the check run on the last file sees them as they
    // will stay, and before the index write, which waits for the count to reach zero.
    CountDownDownload(fileName);
    // Even with no file here, a write put off by earlier arrivals has to be tried, since this may
    // have been the last file awaited. The cloud's record is asked for only when the local copy
    // goes up again.
    if (fileHere || m_indexToWrite) WriteIndexOnceFetched(fileHere);
  } else if (EndsWith(fileName, kPhotoExtension) && !Exists(AppPathsConfig::DownloadsPath() + fileName)) {
    const std::string photoId = Strip(fileName, kPhotoExtension);
    std::erase_if(store->GetPhotos(), [&](const auto& photo) { return photo && photo->Id == photoId; });
  }
  if (replaced != m_replacedRows.end()) m_replacedRows.erase(replaced);
}

// ---- What nothing calls

Task<> CloudManager::RewriteDictionary() {
  co_await WaitUntil([] { return DataManager::Instance().ImagesInfoExists(); });
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) co_return;
  for (auto& [imageId, rows] : store->Dict()) {
    const std::shared_ptr<ImageInfo> picture = DataManager::Instance().GetAnyImageInfo(imageId);
    for (const auto& row : rows) {
      // Both flags are derived from the catalogue. A row whose picture is not found there becomes
      // a photo and not 3D.
      row->Is3D = picture && picture->Is3D;
      row->IsPhoto = !picture || picture->IsPhoto();
    }
  }
  AppData::IsDictionaryRewrited.Set(true);
  store->SaveInOrder(true, false);
}

void CloudManager::SaveWorkUpdated(const std::string& workId) {
  if (const auto store = Store()) {
    if (const auto rows = IndexById(store->Dict()); rows.contains(workId)) rows.at(workId)->IsCloudUpdated = true;
  }
}

void CloudManager::PhotoUpdated(const std::string& photoId) {
  const auto store = Store();
  if (!store) return;
  for (const auto& photo : store->GetPhotos()) {
    if (photo && photo->Id == photoId) photo->IsCloudUpdated = true;
  }
}

// Removes only the row in memory, and the picture's entry once it is empty. The work's files stay,
// and the index is not saved here.
void CloudManager::RemoveHidenCompletedContent(const std::string& imageId, const std::string& workId) {
  const auto store = Store();
  if (!store) return;
  const auto listed = store->Dict().find(imageId);
  if (listed == store->Dict().end()) return;
  std::erase_if(listed->second, [&](const auto& row) { return row && row->Id == workId; });
  if (listed->second.empty()) store->Dict().erase(listed);
}

void CloudManager::GenerateOneWorkWithWaiterLocal(std::shared_ptr<SavedWorkInfo> row, std::string imageId) {
  StartRoutine(GenerateOneWorkWithWaiter(std::move(row), std::move(imageId)));
}

// ---- Missing local files

void CloudManager::CheckExistFiles() {
  if (!m_cloudInfo) return;
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) return;
  try {
    const std::string saves = AppPathsConfig::SavesPath();
    if (m_isSavesSynced) {
      const RowsById cloudRows = IndexById(m_cloudDict);
      // An unfinished work or photo work is fetched when its file is missing or the cloud's date
      // is later; a finished picture is rebuilt when its file is missing.
      for (const auto& [imageId, rows] : SavedWorksDict(store->Dict())) {
        for (const auto& local : rows) {
          if (!local) continue;
          const auto cloud = cloudRows.find(local->Id);
          const bool fileHere = store->CheckById(local->Id);
          if (!IsFinishedPicture(*local)) {
            if (cloud == cloudRows.end()) continue;  // No date to take: the work stays as it is.
            if (fileHere && cloud->second->DateTime <= local->DateTime) continue;
            // The copy must be made before the dates change below, so that KeepLocal can bring
            // back the old ones if the fetch fails.
            m_replacedRows[local->Id + extDat] = {imageId, std::make_shared<SavedWorkInfo>(*local)};
            // With the cloud's date on the row, the two sides compare as equal from now on: once
            // the file is here, the work is neither fetched nor sent again for its date.
            local->DateTime = cloud->second->DateTime;
            // A cloud row whose LastGameQuit is still DateTime::Min passes on its DateTime
            // instead: a save dated 10:00 with no quit time gives 10:00 for both.
            local->LastGameQuit =
                cloud->second->LastGameQuit == DateTime::Min() ? cloud->second->DateTime : cloud->second->LastGameQuit;
            GetOneRecordFromCloud(saves, local->Id + extDat);
          } else if (!fileHere) {
            StartRoutine(GenerateOneWorkWhenCatalogueIsReady(local, imageId));
          }
        }
      }
    }
    if (m_isPhotosSynced) {
      const std::string downloads = AppPathsConfig::DownloadsPath();
      for (const auto& photo : store->GetPhotos()) {
        if (photo && !photo->Id.empty() && !Exists(downloads + photo->Id + kPhotoExtension)) {
          GetOneRecordFromCloud(downloads, photo->Id + kPhotoExtension);
        }
      }
    }
  } catch (const std::exception& error) {
    // An exception ends the whole check, including the photos if they had not been reached;
    // requests already made go on.
    Log::Error(std::string("The check for missing saved works ended: ") + error.what());
  }
}

}  // namespace dotloom
