/*
 * Sorts old saves into two stored lists, works those lists off a little each frame, and separately
 * deletes saves named by a config text. Process picks the stage: with both lists empty it has
 * Classify fill them from the catalogue, otherwise it starts Prepare, which runs DeletePhase and
 * then BookPhase. s_isProcess ties these together: Prepare raises it, OnUpdate drops it once the
 * time budget is spent, and the phases look at it after each item and store what is left. The
 * completion marker is set only when neither list has anything left.
 */
#include "game/saves/migration_manager.h"

#include <nlohmann/json.hpp>

#include <set>

#include "base/log.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/saves/migration_translate.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom {
namespace {

std::unordered_map<std::string, std::shared_ptr<ImageInfo>> ById(const ImagesInfo& catalogue) {
  std::unordered_map<std::string, std::shared_ptr<ImageInfo>> pictures;
  for (const auto& picture : catalogue.GetAllImages()) {
    if (picture) pictures[picture->Id] = picture;
  }
  return pictures;
}

}  // namespace

// ---- Markers

namespace MigrationHelper {

bool MigrationComplete() { return PlayerPrefsWrapper::GetBool(MigrationCompleteKey); }
void SetMigrationComplete(bool value) { PlayerPrefsWrapper::SetBool(MigrationCompleteKey, value); }
std::vector<std::string> DeleteList() { return PlayerPrefsWrapper::GetStringList(DeleteListKey); }
void SetDeleteList(const std::vector<std::string>& ids) { PlayerPrefsWrapper::SetStringList(DeleteListKey, ids); }
std::vector<std::string> BooksList() { return PlayerPrefsWrapper::GetStringList(BooksListKey); }
void SetBooksList(const std::vector<std::string>& ids) { PlayerPrefsWrapper::SetStringList(BooksListKey, ids); }

}  // namespace MigrationHelper

namespace CleanerHelper {

std::string DeleteList() { return PlayerPrefsWrapper::GetString(DeleteListKey); }
void SetDeleteList(const std::string& text) { PlayerPrefsWrapper::SetString(DeleteListKey, text); }

// Returns a copy, because the parsed tree that holds the list ends with this call. Text that does
// not parse and text without the member both give nullopt.
std::optional<Json> ParseDeleteJson(const std::string& json) {
  const auto tree = TryParseJson(json);
  const Json* list = tree ? FindMember(*tree, Key_Deleted) : nullptr;
  if (!list) return std::nullopt;
  return *list;
}

}  // namespace CleanerHelper

// ---- The save cleaner

bool CleanerManager::ClearSaveData() {
  std::optional<Json> list;
  try {
    const std::string config = CorvaLunePluginWrapper::Instance()
                                   .GetConfigParamString(CleanerHelper::Key_Deleted_Content, std::string())
                                   .value_or("");
    if (config.empty() || config == CleanerHelper::DeleteList()) return false;
    CleanerHelper::SetDeleteList(config);  // Once a text, even one that does not parse.
    list = CleanerHelper::ParseDeleteJson(config);
  } catch (const std::exception& error) {
    Log::Error(std::string("The save cleaner could not read its list: ") + error.what());
    return false;
  }
  if (!list || !list->is_array()) return false;
  const auto store = SavesGenerator::Store();
  if (!store) return false;
  bool deleted = false;
  for (const Json& entry : *list) {
    // An entry that is not a string is looked up by its JSON text: the number 123 as "123".
    const std::string imageId = entry.is_string() ? entry.get<std::string>() : entry.dump();
    const SavedWorksList::Rows* rows = store->FindSavedWorkInfos(imageId);
    if (!rows) continue;
    // Walks a copy, which also keeps each row alive, so a Delete that changes the store's own rows
    // cannot upset the loop.
    for (const auto& row : SavedWorksList::Rows(*rows)) {
      if (!row) continue;
      store->Delete(row->Id);
      deleted = true;
    }
  }
  return deleted;
}

// ---- The migration

Handle<MigrationManager> MigrationManager::Instance() {
  return Sole<MigrationManager>::GetOrMake({.nodeName = "MigrationManager", .findFirst = true});
}

void MigrationManager::OnCreate() {
  Sole<MigrationManager>::Register(this);
  if (!cleaner) cleaner.emplace();
}

bool MigrationManager::IsNeedMigration() { return AppData::UpdateTo75.Get() && !MigrationHelper::MigrationComplete(); }

// Turns the index round, from picture to rows into save to picture: picture "a" with rows "s1" and
// "s2" gives "s1" and "s2" both mapped to "a".
std::unordered_map<std::string, std::string> MigrationManager::IndexSavesDict(const SavedWorksDict& index) {
  std::unordered_map<std::string, std::string> saves;
  for (const auto& [imageId, rows] : index) {
    for (const auto& row : rows) {
      if (row) saves[row->Id] = imageId;
    }
  }
  return saves;
}

void MigrationManager::CheckSavesForDelete() {
  const Handle<MigrationManager> manager = Instance();
  if (!manager->cleaner) manager->cleaner.emplace();
  manager->cleaner->ClearSaveData();
}

void MigrationManager::Process() {
  const Handle<MigrationManager> manager = Instance();
  if (!MigrationHelper::DeleteList().empty() || !MigrationHelper::BooksList().empty()) {
    manager->StartRoutine(manager->Prepare());
    return;
  }
  DataManager::Instance().GetImages(false, [manager](std::shared_ptr<ImagesInfo> catalogue) {
    if (manager) manager->Classify(catalogue);
  });
}

// Only sorts: the deletions and book lists wait for a later start, which finds the stored lists.
void MigrationManager::Classify(const std::shared_ptr<ImagesInfo>& catalogue) {
  const auto store = SavesGenerator::Store();
  if (!store || !catalogue) return;
  std::set<std::string> photos;
  for (const auto& photo : store->GetPhotos()) {
    if (photo) photos.insert(photo->Id);
  }
  const auto saves = IndexSavesDict(store->Dict());
  const auto pictures = ById(*catalogue);
  std::vector<std::string> toDelete;
  std::vector<std::string> books;
  for (const std::string& saveId : store->GetSavesRaw()) {
    const auto imageId = saves.find(saveId);
    if (imageId == saves.end()) continue;
    const auto picture = pictures.find(imageId->second);
    if (picture == pictures.end()) {
      // A save is listed for deletion only if its picture is in neither the catalogue nor the
      // photos. toDelete holds save ids, while books holds picture ids, each once however many
      // saves the picture has.
      if (!photos.contains(imageId->second)) toDelete.push_back(saveId);
    } else if (picture->second->ImageType() == ImageType::Book &&
               std::ranges::find(books, imageId->second) == books.end()) {
      books.push_back(imageId->second);
    }
  }
  MigrationHelper::SetDeleteList(toDelete);
  MigrationHelper::SetBooksList(books);
  if (toDelete.empty() && books.empty()) MigrationHelper::SetMigrationComplete(true);
  s_isProcess = false;
}

void MigrationManager::OnUpdate() {
  if (!s_isProcess || !needWait) return;
  time += Time::Delta();
  if (time <= kTimeBudgetSeconds) return;
  // The routine stops at its next step and leaves the rest for a later start.
  s_isProcess = false;
  needWait = false;
}

Task<> MigrationManager::Prepare() {
  s_isProcess = true;
  needWait = true;
  time = 0;
  co_await DeletePhase();
  // DeletePhase has stored what it left, so this reads the outcome: if the budget ran out with
  // deletions remaining, the books wait for a later Process.
  if (MigrationHelper::DeleteList().empty()) co_await BookPhase();
  s_isProcess = false;  // Also when a phase found nothing to work on: the start must never wait for ever.
}

Task<> MigrationManager::DeletePhase() {
  std::vector<std::string> list = MigrationHelper::DeleteList();
  const auto store = SavesGenerator::Store();
  if (!store) co_return;
  if (!list.empty()) {
    // Built once for the whole loop: it holds copies of the ids, so deletions do not disturb it. A
    // listed save that is no longer in the index simply drops off the list.
    const auto saves = IndexSavesDict(store->Dict());
    while (!list.empty()) {
      const std::string saveId = list.back();
      if (const auto imageId = saves.find(saveId); imageId != saves.end()) {
        store->DeleteInvalidSave(imageId->second, saveId, false);
        ++countDelete;
      }
      list.pop_back();
      co_await EndOfFrame();
      // Tested after the pop, so a run that enters the loop gets through at least one save. With
      // the list a, b, c and the flag dropped during the second wait, c and b are done and a is
      // stored for later.
      if (!s_isProcess) break;
    }
  }
  store->SaveDeleteDict(true);
  store->Save(false);
  MigrationHelper::SetDeleteList(list);
}

Task<> MigrationManager::BookPhase() {
  std::vector<std::string> books = MigrationHelper::BooksList();
  if (books.empty()) {
    MigrationHelper::SetMigrationComplete(true);
    s_isProcess = false;
    co_return;
  }
  // This wait counts against the time budget too. The flag is looked at only after a picture is
  // handled, so a run that reaches the loop still takes at least one off the list.
  co_await WaitUntil([] { return DataManager::Instance().ImagesInfoExists(); });
  const auto store = SavesGenerator::Store();
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  if (!store || !catalogue) co_return;
  const auto pictures = ById(*catalogue);
  bool changed = false;
  // Walks a copy, as each pass erases its picture from books.
  for (const std::string& imageId : std::vector<std::string>(books)) {
    const auto picture = pictures.find(imageId);
    // Fetched anew for each picture and not used past the wait below, during which the store may
    // change.
    SavedWorksList::Rows* rows = store->GetSavedWorkInfoById(imageId);
    if (picture == pictures.end() || !rows || rows->empty()) {
      // A picture that left the catalogue, or whose works are gone, can get no book list: it is dropped, or the
      // migration would never end.
      std::erase(books, imageId);
    } else {
      const auto list = MigrationTranslate::MTGetListIDBook(std::dynamic_pointer_cast<BookImageInfo>(picture->second));
      for (const auto& row : *rows) {
        // Only rows without a list are filled; one that already has its own keeps it.
        if (row && !row->BookListID) {
          row->BookListID = list;
          changed = true;
        }
      }
      std::erase(books, imageId);
      ++countBook;
    }
    co_await EndOfFrame();
    if (!s_isProcess) break;
  }
  MigrationHelper::SetBooksList(books);
  if (changed) store->CheckSavedWorks(true);
  // Pictures are left only when the loop was stopped early; the stored rest makes the next Process
  // start Prepare again, and the marker stays unset.
  if (!books.empty()) co_return;
  MigrationHelper::SetMigrationComplete(true);
  s_isProcess = false;
}

DOTLOOM_COMPONENT(MigrationManager)

}  // namespace dotloom
