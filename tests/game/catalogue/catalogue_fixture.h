// A fresh install whose catalogue manager holds nothing, and whose embedded files are the test's own.
#pragma once

#include <gmock/gmock.h>

#include "engine/assets/embedded_files.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/data_folder_fixture.h"

namespace dotloom {

class CatalogueTest : public DataFolderTest {
 protected:
  CatalogueTest() { EmbeddedFiles::SetSource(embedded); }
  ~CatalogueTest() override {
    DataManager::Reset();  // With everything that a test started on it.
    EmbeddedFiles::SetSource(nullptr);
  }

  static DataManager& FreshManager() {
    DataManager::Reset();
    return DataManager::Instance();
  }

  // `members` are the entry's other JSON members.
  static std::shared_ptr<ImageInfo> Picture(const std::string& id, const std::string& members = "") {
    const std::string text = R"({"ID":")" + id + (members.empty() ? "\"" : "\",") + members + "}";
    return ImageInfoHelper::CreateImageInfo(ParseJson(text));
  }
  static std::shared_ptr<ImageInfo> Daily(const std::string& id, const std::string& day) {
    return Picture(id, R"("type":"daily","pdate":")" + day + "\"");
  }
  static std::shared_ptr<ImagesInfo> CatalogueOf(const ImageList<>& images) {
    auto catalogue = std::make_shared<ImagesInfo>(images.size());
    for (const auto& image : images) catalogue->Add(image);
    return catalogue;
  }
  static Json BookEntry() {
    return ParseJson(R"({"id":"8","name":"Cats","premium":"1","promo":"0","bgColor":null,"buttonColor":"#112233",
                         "text":"purr","buttonText":"open"})");
  }
  // Loads a list that holds one book, number 8, which is premium.
  void LoadBooks() {
    const auto books = std::make_shared<BooksInfo>();
    books->Add(std::make_shared<BookInfo>(BookEntry()));
    manager.SetBooksInfo(books);
  }
  // Joined by spaces, without their dates.
  template <class Kind>
  static std::string Names(const ImageList<Kind>& images) {
    std::vector<std::string> names;
    for (const auto& image : images) names.push_back(image->Id.substr(image->Id.find('_') + 1));
    return Join(names, " ");
  }

  // A new one, whatever earlier tests left in theirs. Until a test resets it, as a restart would; after that, reach the
  // new one through Instance.
  DataManager& manager = FreshManager();
  std::shared_ptr<MemorySource> embedded = std::make_shared<MemorySource>();
};

}  // namespace dotloom
