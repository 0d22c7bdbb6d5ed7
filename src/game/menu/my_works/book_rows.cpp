// Whether a saved work's row is drawn and opened as its book.
#include <charconv>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/migration_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom {

namespace {

// A picture id begins with its publication date, yyyyMMdd; anything else reads as 0.
constexpr size_t kDateDigits = 8;

// The whole prefix must be digits: "20240115_cat" gives 20240115, while "2024ab01" stops the parse
// after four characters and gives 0, as does an id shorter than eight.
int DateOfId(const std::string& id) {
  if (id.size() < kDateDigits) return 0;
  int date = 0;
  const auto [end, error] = std::from_chars(id.data(), id.data() + kDateDigits, date);
  return error == std::errc() && end == id.data() + kDateDigits ? date : 0;
}

bool CatalogueHasBookPicture(const std::string& id) {
  const std::shared_ptr<ImagesInfo> catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return false;
  for (const auto& picture : catalogue->BookImages()) {
    if (picture && picture->Id == id) return true;
  }
  return false;
}

}  // namespace

bool MainMenu::IsViewAsBook(const SavedWorkInfo* row) {
  if (!row || !row->IsBook) return false;
  const std::string known = row->ImageInfoId.value_or(std::string());
  // Outside a migration the row needs further proof: a non-empty book list id, or its picture
  // among the catalogue's book pictures. While no catalogue is loaded the second test fails too.
  if (!MigrationManager::IsNeedMigration() && (!row->BookListID || row->BookListID->empty()) &&
      !CatalogueHasBookPicture(known)) {
    return false;
  }
  std::string id = known;
  // A row without a picture id is looked up by its own work id; if that finds nothing either, it
  // is no book.
  if (id.empty()) {
    const Handle<MainManager> manager = MainManager::Instance();
    const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
    id = works ? works->GetImageIdBySwdId(row->Id).value_or(std::string()) : std::string();
  }
  if (id.empty()) return false;
  // Dates written as yyyyMMdd compare in calendar order as plain integers. The comparison is
  // strict, so a picture dated on the launch day itself is not a book.
  return DateOfId(id) > CorvaLunePluginWrapper::Instance().GetBookLaunchDateInt() && IsViewAsBook();
}

}  // namespace dotloom
