// Writes the server's lists, then reads them as the game would to make the copies that ship with it.
#include <nlohmann/json.hpp>

#include "bake/bake.h"
#include "bake/models/model_file.h"
#include "base/nrbf/nrbf.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/records/catalogue_cache.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/local_images.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_paths_config.h"

namespace dotloom::bake {
namespace {

constexpr size_t kBuiltInPictures = 12;  // The library's first screen.

const char* Flag(bool value) { return value ? "1" : "0"; }

// A 3D picture's model file lies beside its preview.
std::string ModelPath(std::string_view previewPath) {
  // Only the text after the last dot is replaced, so "a/7.png" gives "a/7.3d". PlanModel writes
  // the two files under one id, and both names have to keep that shape for the path to lead to a
  // file.
  return std::string(previewPath.substr(0, previewPath.rfind('.'))) + ".3d";
}

// Builds the entry as text and leaves out each flag that is false, so a reader has to take a
// missing key as not set. A premium, still picture carries "Premium": "1" and no "isAnimated" at
// all.
Json EntryOf(const PictureFacts& picture) {
  Json entry = {{"ID", picture.id}, {"category", std::to_string(picture.category)}};
  const std::pair<const char*, bool> flags[] = {{"Premium", picture.premium},
                                                {"glitters", picture.glitter},
                                                {"isAnimated", picture.recipe.IsAnimated()},
                                                {"isMystery", picture.mystery}};
  for (const auto& [key, isSet] : flags) {
    if (isSet) entry[key] = Flag(true);
  }
  if (picture.Is3D()) entry["3d"] = "true";
  const std::string& id = picture.id;
  switch (picture.kind) {
    // A library picture gets no "type", and its absence is what tells it from the other kinds.
    case PictureKind::Library: break;
    case PictureKind::Daily:
      // The id of a daily has to begin with its date as eight digits: "20240315" gives
      // "2024-03-15". An id of fewer than six characters makes substr throw std::out_of_range.
      entry.update({{"type", "daily"}, {"pdate", id.substr(0, 4) + '-' + id.substr(4, 2) + '-' + id.substr(6, 2)}});
      break;
    case PictureKind::Bonus: entry.update({{"type", "bonus"}, {"pack", picture.pack}}); break;
    case PictureKind::Book:
      entry.update({{"type", "book"}, {"bookid", picture.bookId}, {"bookind", picture.indexInBook}});
      break;
  }
  return entry;
}

// Unlike a picture's flags, a book's are written even when false, as "0". The name, text and
// button text are keys into the text tables, which CheckTexts looks up in English.
Json EntryOf(const BookFacts& book) {
  return {{"id", book.id},
          {"name", book.name},
          {"premium", Flag(book.premium)},
          {"promo", Flag(book.promoted)},
          {"bgColor", book.backgroundColor},
          {"buttonColor", book.buttonColor},
          {"text", book.text},
          {"buttonText", BookFacts::kButtonKey}};
}

Json EntryOf(const CategoryFacts& category) {
  return {{"id", std::to_string(category.id)}, {"category", category.name}, {"lockey", category.TextKey()}};
}

// The type of the facts picks the EntryOf overload, so a new kind of list needs only an overload
// of its own, declared above.
template <class Facts>
Json ListOf(const std::vector<Facts>& facts) {
  // Starting from an array makes an empty list come out as [] rather than null.
  Json list = Json::array();
  for (const Facts& one : facts) list.push_back(EntryOf(one));
  return list;
}

// Paths under "content/" form the tree that is served, while Embed puts its files under "data/",
// which ships with the game.
void Publish(Bake& bake, std::string_view path, const Json& json) {
  bake.outputs.AddBytes("content/" + std::string(path), ToBytes(ToJsonText(json)));
}

void Embed(Bake& bake, std::string_view file, Bytes bytes) {
  bake.outputs.AddBytes("data/" + std::string(file), std::move(bytes));
}

// Plans one list twice from the same JSON: as text for the server, and as records that Item reads
// from those very entries. A field that EntryOf leaves out is therefore missing from both. The
// list is returned for a caller that needs the records as well.
template <class List, class Item, class Facts>
std::shared_ptr<List> PlanList(Bake& bake, const std::vector<Facts>& facts, std::string_view path,
                               std::string_view file) {
  const Json json = ListOf(facts);
  Publish(bake, path, json);
  auto list = std::make_shared<List>();
  for (const Json& entry : json) list->Add(std::make_shared<Item>(entry));
  Embed(bake, file, Nrbf::Write(list));
  return list;
}

// It names no mirror. One tree serves both as the built-in host and from web servers, so any address here would lead
// some players away from the host they chose.
void PlanHostList(Bake& bake) {
  const Json list = {{"api", ""}, {"file", Json::array()}};
  // The served file wraps the list as data.list, while Init below takes the inner object without
  // the wrapping.
  Publish(bake, ServerPaths::kHostList, {{"data", {{"list", list}}}});
  ApiUrlInfo hosts;
  hosts.Init(list);
  Embed(bake, AppPathsConfig::kApiUrlInfoFile, Nrbf::Write(hosts));
}

// Chooses the free pictures that come first in the catalogue's order and plans each as a file
// converted from the one in the server tree, so nothing is drawn twice.
void PlanBuiltInPictures(Bake& bake, const ImagesInfo& catalogue) {
  const auto wrap = [](Bytes png) { return Nrbf::Write(CashImage(std::move(png))); };
  // Wrapping no bytes gives what the record adds around a picture. It goes along with each
  // conversion as text that differs once the record's format does.
  const Bytes wrapping = wrap({});
  LocalImagesInfoContainer list;
  for (const auto& image : catalogue.Images()) {
    // Tested before adding, so the list stops at exactly twelve. With fewer free pictures it is
    // just shorter.
    if (list.CurrentImages.size() == kBuiltInPictures) break;
    if (image->AccessStatus != AccessStatus::Free) continue;
    // The entry is shared with the catalogue rather than built again, so both describe the same
    // picture.
    list.CurrentImages.push_back(image);
    bake.outputs.AddConverted("data/" + LocalImagesInfoContainer::PictureFile(image->Id), "content" + *image->Url(),
                              AsText(wrapping), wrap);
    // A 3D picture needs its model beside the preview, so it adds two files but counts once
    // towards the twelve.
    if (image->Is3D) {
      bake.outputs.AddConverted("data/" + LocalImagesInfoContainer::ModelFile(image->Id),
                                "content" + ModelPath(*image->Url()), "the model record", ModelRecord);
    }
  }
  Embed(bake, LocalImagesInfoContainer::kFile, Nrbf::Write(list));
}

// Publishes one and the same list at each library path, then builds the game's catalogue from
// those entries. The built-in pictures come last because they are chosen from that catalogue.
void PlanLibrary(Bake& bake) {
  const Json json = ListOf(bake.catalogue.pictures);
  for (const auto path : ServerPaths::kAllLibraries) Publish(bake, path, json);
  ImagesInfo catalogue(json.size());
  for (const Json& entry : json) catalogue.Add(ImageInfoHelper::CreateImageInfo(entry));
  // With the dailies still to come, so that a game that is never online has one every day.
  Embed(bake, AppPathsConfig::kImagesFormatableFile, CatalogueCache::Write(catalogue, DateTime::Max()));
  PlanBuiltInPictures(bake, catalogue);
}

}  // namespace

// Reads bake.catalogue, which PlanPictures fills, so that step has to come first. The library has
// to stay after the books, since creating its images relies on the books being set.
void PlanLists(Bake& bake) {
  PlanHostList(bake);
  Publish(bake, ServerPaths::kCorrectedImages, {{"data", Json::object()}});
  PlanList<CategoriesInfo, CategoryInfo>(bake, bake.catalogue.categories, ServerPaths::kCategories,
                                         AppPathsConfig::kCategoriesFile);
  // A book's picture asks the manager for the books, which would otherwise go looking for them.
  DataManager::Instance().SetBooksInfo(
      PlanList<BooksInfo, BookInfo>(bake, bake.catalogue.books, ServerPaths::kBookList, AppPathsConfig::kBookListFile));
  PlanLibrary(bake);
}

}  // namespace dotloom::bake
