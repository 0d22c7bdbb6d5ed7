// The book lists that saved works keep, so that a book still shows the pictures the player saved after they left it,
// and a saved book picture whose picture left the catalogue can still open its book. Main thread only; what it
// finds is kept for the rest of the run.
#pragma once

#include <memory>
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

// A book's pictures with those that the newest saved work of the book still names, in book order. Unchanged when no
// saved work names the book.
std::optional<ImageList<BookImageInfo>> MTGetBookWithSave(std::optional<ImageList<BookImageInfo>> books, int bookId);
// The ids of the pictures of a book picture's book, in order; none when its book is unknown. Throws std::bad_cast for
// a picture that is no book picture.
std::optional<std::vector<std::string>> MTGetListIDBook(const ImageInfo& image);
std::optional<std::vector<std::string>> MTGetListIDBook(const std::shared_ptr<BookImageInfo>& image);
// The same for the catalogue's record of the id, when it is a book picture.
std::optional<std::vector<std::string>> MTGetListIDBook(const std::string& imageId);
// The book picture of a saved work: the catalogue's record, or one rebuilt from the work's index row.
std::shared_ptr<BookImageInfo> MTGetBookImagesInfo(const std::string& saveId);

// Forgets what the run has found, as a new run would.
void ResetCaches();

}  // namespace MigrationTranslate

}  // namespace dotloom
