// Brings the saved works of players who updated from an older version in line with the new picture library, over
// one or more starts: a first pass sorts the works against the library the catalogue loaded, later passes delete
// the works of pictures that are gone and give book works their book lists, one work a frame within a time budget.
// Until that is done the catalogue loads the old library. The save cleaner, at every start, deletes the works of the
// pictures that the remote configuration lists, once for each new list. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "engine/scene/component.h"
#include "game/saves/cloud_info.h"

namespace dotloom {

class ImagesInfo;

// The migration's markers in the preferences.
namespace MigrationHelper {

inline constexpr char UrlNewLib[] = "data/library_6.json";
inline constexpr char UrlOldLib[] = "data/library_5.json";
inline constexpr char MigrationCompleteKey[] = "s_migration_complete";
inline constexpr char DeleteListKey[] = "s_deletelist_id";  // Saved-work ids still to delete.
inline constexpr char BooksListKey[] = "s_booklist_id";     // Picture ids whose works still need a book list.

bool MigrationComplete();
void SetMigrationComplete(bool value);
std::vector<std::string> DeleteList();
void SetDeleteList(const std::vector<std::string>& ids);
std::vector<std::string> BooksList();
void SetBooksList(const std::vector<std::string>& ids);

}  // namespace MigrationHelper

namespace CleanerHelper {

inline constexpr char Key_Deleted_Content[] = "content_config";  // The remote value.
inline constexpr char Key_Deleted[] = "delete";                  // Its member that lists picture ids.
inline constexpr char DeleteListKey[] = "s_cleaner_id";          // The last configuration text processed.

std::string DeleteList();
void SetDeleteList(const std::string& text);
// The "delete" array of the configuration text, or none.
std::optional<Json> ParseDeleteJson(const std::string& json);

}  // namespace CleanerHelper

class CleanerManager {
 public:
  // Whether it asked the store to delete a work.
  bool ClearSaveData();
};

class MigrationManager : public Component {
 public:
  static constexpr float kTimeBudgetSeconds = 5;  // What a start waits for the migration at most.

  // The first in the loaded scenes, or else a new persistent one.
  static Handle<MigrationManager> Instance();

  static bool IsNeedMigration();
  // The catalogue file while the coin economy is off.
  static const char* GetContentURL() {
    return IsNeedMigration() ? MigrationHelper::UrlOldLib : MigrationHelper::UrlNewLib;
  }
  // True while a pass runs within the start's budget; the start waits for it.
  static bool IsProcess() { return s_isProcess; }
  // One pass, called by the start.
  static void Process();
  // Runs the save cleaner; called by the start every time.
  static void CheckSavesForDelete();
  // Saved-work id to picture id; of two rows with one id, the later.
  static std::unordered_map<std::string, std::string> IndexSavesDict(const SavedWorksDict& index);

  int countDelete = 0;  // Counted, not read.
  int countBook = 0;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Classify(const std::shared_ptr<ImagesInfo>& catalogue);
  Task<> Prepare();
  Task<> DeletePhase();
  Task<> BookPhase();

  static inline bool s_isProcess = false;
  std::optional<CleanerManager> cleaner;
  float time = 0;
  bool needWait = false;
};

}  // namespace dotloom
