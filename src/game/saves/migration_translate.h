// The book lists that saved works keep, so that a book still shows the pictures the player saved after they left it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/main_manager.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {

class ImageInfo;

namespace MigrationTranslate {

// The ids of the pictures of a book picture's book, in order; none when its book is unknown.
inline std::optional<std::vector<std::string>> MTGetListIDBook(const ImageInfo& image) {
  // PENDING: the picture ids of the book's list, with the pictures that left it.
  return std::nullopt;
}

// A book's pictures with those that only old saved works of the book still name, in book order.
inline std::optional<ImageList<BookImageInfo>> MTGetBookWithSave(std::optional<ImageList<BookImageInfo>> book,
                                                                 int bookId) {
  // PENDING: add back the pictures that saved works of the book name, in book order.
  return book;
}

// The book picture record of a saved work; none when the index has no such work.
inline std::shared_ptr<BookImageInfo> MTGetBookImagesInfo(const std::string& saveId) {
  const Handle<MainManager> manager = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
  const std::optional<std::string> pictureId = works ? works->GetImageIdBySwdId(saveId) : std::nullopt;
  if (!pictureId) return nullptr;
  // PENDING: a record rebuilt from the index row (id, book id, index in book) and cached per save id, for a picture
  // that the catalogue no longer has.
  return std::dynamic_pointer_cast<BookImageInfo>(DataManager::Instance().GetImageInfo(*pictureId));
}

}  // namespace MigrationTranslate

}  // namespace dotloom
