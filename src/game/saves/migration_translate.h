// Brings back the book pictures that only old saved works still name.
#pragma once

#include <optional>

#include "game/catalogue/records/images_info.h"

namespace dotloom::MigrationTranslate {

inline std::optional<ImageList<BookImageInfo>> MTGetBookWithSave(std::optional<ImageList<BookImageInfo>> book,
                                                                 int bookId) {
  // PENDING: add back the pictures that saved works of the book name, in book order.
  return book;
}

}  // namespace dotloom::MigrationTranslate
