// Deleting saved works and photo pictures: files go, rows move to the deleted-works index.
#include <algorithm>
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/menu/main_menu.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/index_copies.h"
#include "game/saves/saved_work_rows.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr char kPhotoPictureExtension[] = ".ast";

CloudManager* SyncedCloud() {
  CloudManager* cloud = CloudManager::Instance();
  return cloud && cloud->IsSavesSynced() ? cloud : nullptr;
}

Handle<MainMenu> ShownMainMenu() {
  const auto windows = WindowManager::Instance();
  return windows ? windows->GetMainMenu() : nullptr;
}

// Ids come from files that another machine may have synced, so only a plain file name is used as one.
bool RemoveFileNamed(const std::string& folder, const std::string& name) {
  if (!IsSafeFileName(name)) {
    Log::Error("Refused to delete \"" + name + "\": it is not a file name");
    return false;
  }
  std::error_code error;
  const bool removed = std::filesystem::remove(folder + name, error);
  if (error) Log::Error("Could not delete \"" + folder + name + "\": " + error.message());
  return removed;
}

// The work's files go after the lists posted before, in order: a kill between the two leaves the work listed as
// deleted with its files still there, never listed as kept without them. A load of the work waits for them.
void RemoveWorkFilesInOrder(const std::string& id) {
  const std::string saves = AppPathsConfig::SavesPath();
  for (const char* ending :
       {SavedWorksList::kSaveExtension, SavedWorksList::kHistoryExtension, SavedWorksList::kGlitterExtension}) {
    const std::string name = id + ending;
    SavesInOrder::Post(saves + name, [saves, name] { RemoveFileNamed(saves, name); });
  }
}

// The picture record of a work whose own file is gone or unreadable, for the listeners of a deletion.
std::shared_ptr<ImageInfo> PictureOfRow(const std::string& imageId, const std::shared_ptr<SavedWorkInfo>& row) {
  if (row && row->IsPhoto) return std::make_shared<ImageInfo>(PhotoInfo(imageId, PhotoSource::Unknown));
  auto keyed = std::make_shared<SavedWorkInfo>(row ? *row : SavedWorkInfo{});
  keyed->ImageInfoId = imageId;
  try {
    return std::make_shared<ImageInfo>(std::shared_ptr<const SavedWorkInfo>(keyed));
  } catch (const std::invalid_argument&) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = imageId;
    return picture;
  }
}

}  // namespace

void SavedWorksList::DeleteWorkFiles(const std::string& id) const {
  const std::string saves = AppPathsConfig::SavesPath();
  for (const char* ending : {kSaveExtension, kHistoryExtension, kGlitterExtension}) RemoveFileNamed(saves, id + ending);
}

void SavedWorksList::ForgetCloudCopies(const std::string& id, bool is3D) const {
  CloudManager* cloud = SyncedCloud();
  if (!cloud) return;
  cloud->DeleteRecord(id + kSaveExtension);
  if (!is3D) cloud->DeleteRecord(id + kHistoryExtension);
  cloud->DeleteRecord(id + kGlitterExtension);
}

// A work whose file is missing or unreadable is still deleted through its row, or it could never leave the lists.
// Nobody waits for the lists: they are written in order from copies, and a later save or load of them waits for
// those writes. The files go after them, and a load of the work after the call waits for that.
void SavedWorksList::Delete(const std::string& saveId) {
  WorkChanged(saveId);
  try {
    const auto record = LoadById(saveId);
    const auto imageId =
        record && record->ImageInfo() ? std::optional(record->ImageInfo()->Id) : GetImageIdBySwdId(saveId);
    if (!imageId) return;
    std::shared_ptr<SavedWorkInfo> row;
    if (const auto listed = m_dict->find(*imageId); listed != m_dict->end()) {
      auto& rows = listed->second;
      row = FindRow(rows, saveId);
      if (row) {
        std::erase(rows, row);
        (*m_deleteDict)[*imageId].push_back(row);
        // Only the work's picture changes in the index: the copy for the write takes that change alone.
        if (rows.empty()) {
          IndexCopierOf().Erase(*m_dict, listed);
        } else {
          IndexCopierOf().Changed(*imageId);
        }
      }
    }
    OnWorkDeleted.Raise(record && record->ImageInfo() ? record->ImageInfo() : PictureOfRow(*imageId, row));
    const bool completed = record ? record->Completed : row && row->Completed;
    if (!completed) ForgetCloudCopies(saveId, record ? record->Is3D() : row && row->Is3D);
    if (const auto menu = ShownMainMenu()) menu->TryFindColoredPic();
    if (row) {
      SaveListsInOrder({.deleteDict = true});
      SaveInOrder(true, true, IndexCopierOf().CopyOf(*m_dict));
    } else {
      SaveListsInOrder({.index = true});  // No row moved: the deleted-works index and the cloud's record stand.
    }
    RemoveWorkFilesInOrder(saveId);
  } catch (const std::exception& error) {
    Log::Error("Deleting the saved work " + saveId + " failed: " + error.what());
  }
}

void SavedWorksList::DeleteReplaced(const std::string& replaced, std::shared_ptr<ImageInfo> picture,
                                    const std::string& file, std::function<void(const std::string&)> kept) {
  const bool inOrder = SavesInOrder::Unwaited::Active();
  auto drop = [this, replaced, picture = std::move(picture), file, kept = std::move(kept)] {
    std::error_code error;
    if (Serializer::Errors(file) || !std::filesystem::exists(file, error)) {
      if (kept) kept(replaced);
      return;
    }
    Delete(replaced);
    DataManager::Instance().OnDeleteSavedWork(picture, replaced);
  };
  if (!inOrder) return drop();
  SavesInOrder::AfterAll([owner = Owner(this), drop = std::move(drop)] {
    if (owner.IsAlive()) drop();
  });
}

bool SavedWorksList::DeleteInvalidSave(const std::string& imageId, const std::string& saveId, bool saveToDisk) {
  if (imageId.empty()) return false;
  WorkChanged(saveId);
  try {
    auto& rows = m_dict->at(imageId);
    const auto row = FindRow(rows, saveId);
    if (!row) return false;
    (*m_deleteDict)[imageId].push_back(row);
    std::erase(rows, row);  // The picture keeps its list, even an empty one.
    if (!row->Completed) ForgetCloudCopies(row->Id, row->Is3D);
    if (saveToDisk) {
      SaveListsInOrder({.deleteDict = true, .index = true, .cloudInfo = true});
      RemoveWorkFilesInOrder(row->Id);
    } else {
      DeleteWorkFiles(row->Id);  // The caller writes the lists.
    }
  } catch (const std::exception& error) {
    Log::Error("Deleting the invalid save " + saveId + " of " + imageId + " failed: " + error.what());
  }
  return true;
}

bool SavedWorksList::DeleteInvalidSave(const std::string& saveId, bool saveToDisk) {
  DeleteInvalidSave(GetImageIdBySwdId(saveId).value_or(""), saveId, saveToDisk);
  return true;
}

PhotoInfoList& SavedWorksList::GetPhotos() {
  if (!m_photosLoaded) {
    const std::string path = AppPathsConfig::PhotosPath() + AppPathsConfig::kPhotoFileList;
    std::error_code error;
    auto loaded = std::filesystem::exists(path, error) ? Serializer::LoadFromFile<PhotoInfoList>(path, true) : nullptr;
    *m_photoList = loaded ? std::move(*loaded) : PhotoInfoList{};
    m_photosLoaded = true;
  }
  return *m_photoList;
}

void SavedWorksList::AddPhoto(std::shared_ptr<PhotoInfo> photo) {
  GetPhotos().insert(m_photoList->begin(), std::move(photo));  // Newest first.
  // The list is small and is written at once, so that a picture kept on the device is never left out of it. The
  // cloud's record holds the whole index: it is written in order, and the cloud hears of it once it has landed.
  SavePhotos(true);
  SaveInOrder(false, true, IndexCopierOf().CopyOf(*m_dict));  // The index itself is as it was.
}

void SavedWorksList::DeletePhoto(const std::string& photoId) {
  RemoveFileNamed(AppPathsConfig::DownloadsPath(), photoId + kPhotoPictureExtension);
  if (!m_photosLoaded) return;
  const auto found =
      std::ranges::find_if(*m_photoList, [&](const auto& photo) { return photo && photo->Id == photoId; });
  const auto photo = found == m_photoList->end() ? nullptr : *found;
  m_photoDeleteList->push_back(photo);  // Readers pass over an empty entry.
  std::vector<std::string> works;
  if (photo) {
    m_photoList->erase(found);
    if (CloudManager* cloud = CloudManager::Instance()) cloud->DeleteRecord(photoId + kPhotoPictureExtension);
    works = ForgetPhotoSavedWorks(photoId);
  }
  SaveListsInOrder(
      {.deletedPhotos = true, .deleteDict = photo != nullptr, .photos = true, .index = true, .cloudInfo = true});
  for (const auto& id : works) RemoveWorkFilesInOrder(id);
}

void SavedWorksList::DeletePhotoSavedWork(const std::string& photoId) {
  const auto works = ForgetPhotoSavedWorks(photoId);
  // Or the next start would list the cleared works again, without their files.
  SaveListsInOrder({.deleteDict = true, .index = true, .cloudInfo = true});
  for (const auto& id : works) RemoveWorkFilesInOrder(id);
}

std::vector<std::string> SavedWorksList::ForgetPhotoSavedWorks(const std::string& photoId) {
  const std::string saves = AppPathsConfig::SavesPath();
  std::vector<std::string> works;
  if (const auto listed = m_dict->find(photoId); listed != m_dict->end()) {
    auto& deleted = (*m_deleteDict)[photoId];
    for (const auto& row : listed->second) {
      if (!row) continue;
      for (const char* ending : {kSaveExtension, kHistoryExtension, kGlitterExtension}) {
        // The cloud forgets the files that are here to go.
        const std::string name = row->Id + ending;
        if (!IsSafeFileName(name)) continue;
        SavesInOrder::WaitFor(saves + name);
        std::error_code error;
        if (!std::filesystem::exists(saves + name, error)) continue;
        if (CloudManager* cloud = CloudManager::Instance()) cloud->DeleteRecord(name);
      }
      deleted.push_back(row);
      works.push_back(row->Id);
      WorkChanged(row->Id);
    }
  }
  m_dict->erase(photoId);
  if (const auto menu = ShownMainMenu()) menu->UpdateMyWorksViews();
  return works;
}

}  // namespace dotloom
