// The catalogue arrives from any host as JSON lists (the pictures, the books, the categories, the mirrors) and is kept
// on the device as a compact cache and as records. A list that does not read is refused whole by an exception; one
// that is taken gives records that every view reads, and that the cache stores and brings back unchanged.
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/catalogue_cache.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game_setup.h"

namespace dotloom {
namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

constexpr std::string_view kSampleList = R"([
  {"ID":"20200101_plain","category":"3","htag":"1,258","likes":"12","Premium":"0","glitters":"1"},
  {"ID":"20240309_day","type":"daily","pdate":"2024-03-09","isMystery":"1"},
  {"ID":"20200102_extra","type":"bonus","pack":"pets","Premium":1},
  {"ID":"20200103_page","type":"book","bookid":"8","bookind":3,"is3d":"1"}])";
constexpr std::string_view kSampleBooks = R"([{"id":"8","name":"Cats","premium":"1","promo":"0","bgColor":null,
  "buttonColor":"#112233","text":"purr","buttonText":"open"}])";

// The views and the cache of a catalogue that was taken.
void CheckCatalogue(const ImagesInfo& catalogue) {
  catalogue.Images();
  catalogue.DailyImages();
  catalogue.BonusImages();
  for (const auto& page : catalogue.BookImages()) {
    page->GetPack();
    page->GetBookAccessStatus();
  }
  for (const auto& image : catalogue.GetAllImages()) {
    image->GetAccessStatus();
    image->GetRightSource();
  }
  IndexationExtensions::IndexAllImages(std::make_shared<const ImagesInfo>(catalogue));
  const Bytes cache = CatalogueCache::Write(catalogue, DateTime::Max());
  Require(CatalogueCache::Write(*CatalogueCache::Read(cache), DateTime::Max()) == cache);
}

// As the server connector takes a list: an entry whose id is no file name is dropped, and any exception refuses all.
void ReadCatalogueList(const Json& list) {
  if (!list.is_array()) return;
  ImagesInfo catalogue(list.size());
  try {
    for (const Json& entry : list) {
      const Json* id = entry.is_object() ? FindMember(entry, "ID") : nullptr;
      if (id && id->is_string() && !IsSafeFileName(id->get<std::string>())) continue;
      catalogue.Add(ImageInfoHelper::CreateImageInfo(entry));
    }
  } catch (const std::exception&) {
    return;
  }
  CheckCatalogue(catalogue);
}

template <class List, class Item>
std::shared_ptr<List> ListOf(const Json& list) {
  if (!list.is_array()) return nullptr;
  auto records = std::make_shared<List>();
  try {
    for (const Json& entry : list) records->Add(std::make_shared<Item>(entry));
  } catch (const std::exception&) {
    return nullptr;
  }
  return records;
}

template <class T>
void CheckStored(const T& record) {
  const Bytes stored = Nrbf::Write(record);
  Require(Nrbf::Write(*Nrbf::Read<std::shared_ptr<T>>(stored)) == stored);
}

void ReadLists(std::string_view text) {
  const auto json = TryParseJson(text);
  if (!json) return;
  ReadCatalogueList(*json);
  if (const auto books = ListOf<BooksInfo, BookInfo>(*json)) CheckStored(*books);
  if (const auto categories = ListOf<CategoriesInfo, CategoryInfo>(*json)) {
    categories->Categories();
    CheckStored(*categories);
  }
  if (const Json* hosts = json->is_object() ? FindMember(*json, "data") : nullptr) {
    ApiUrlInfo mirrors;
    try {
      mirrors.Init(hosts->value("list", Json()));
    } catch (const JsonError&) {
      return;
    }
    CheckStored(mirrors);
  }
}

void ReadCache(ByteView file) {
  std::shared_ptr<ImagesInfo> catalogue;
  try {
    catalogue = CatalogueCache::Read(file);
  } catch (const std::out_of_range&) {
    return;
  }
  CheckCatalogue(*catalogue);
}

// The stored records of the lists: whatever does not read is an Nrbf::Error, and the rest reads back the same.
template <class T>
void ReadStored(ByteView file) {
  std::shared_ptr<T> record;
  try {
    record = Nrbf::Read<std::shared_ptr<T>>(file);
  } catch (const Nrbf::Error&) {
    return;
  }
  if (record) CheckStored(*record);
}

void LoadSampleBooks() {
  auto books = ListOf<BooksInfo, BookInfo>(ParseJson(kSampleBooks));
  Require(books != nullptr);
  DataManager::Instance().SetBooksInfo(std::move(books));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Bytes sampleCache = [] {
    FuzzSetup::Game();
    LoadSampleBooks();
    ImagesInfo catalogue;
    for (const Json& entry : ParseJson(kSampleList)) catalogue.Add(ImageInfoHelper::CreateImageInfo(entry));
    return CatalogueCache::Write(catalogue, DateTime::Max());
  }();
  const ByteView input(data, size);
  ReadLists(AsText(input));
  ReadLists(AsText(FuzzSetup::Edited(ToBytes(kSampleList), input)));
  ReadCache(input);
  ReadCache(FuzzSetup::Edited(sampleCache, input));
  ReadStored<BooksInfo>(input);
  ReadStored<CategoriesInfo>(input);
  ReadStored<ApiUrlInfo>(input);
  return 0;
}

}  // namespace dotloom
