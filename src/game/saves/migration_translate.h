// The book lists that saved works keep, so that a book still shows the pictures the player saved after they left it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/records/images_info.h"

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

}  // namespace MigrationTranslate

}  // namespace dotloom
