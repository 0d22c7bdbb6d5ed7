/*
 * Merges the catalogue's books with the picture ids that saved works keep for them. The lookups
 * pick the first index row that names the book, add the pictures the book lacks as rebuilt
 * records, and sort the result by place. Merged books and rebuilt pictures go into one shared
 * cache, so a later call for the same book or work returns the earlier result without looking at
 * the saves or the catalogue again. Books that no row names are handed back as they came and are
 * not cached.
 */
#include "game/saves/migration_translate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "game/catalogue/data_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/saves/saves_generator.h"

namespace dotloom::MigrationTranslate {
namespace {

using Rows = SavedWorksList::Rows;

struct Caches {
  std::optional<Rows> savedWorkInfos;  // All index rows, as the first need of the run found them.
  std::map<std::string, std::shared_ptr<BookImageInfo>> CachedBookImageInfo;
  std::map<int, ImageList<BookImageInfo>> CachedBooks;
};

// Built on the first call and shared by every function here, without a lock, hence the main thread
// rule.
Caches& Cache() {
  static Caches caches;
  return caches;
}

Rows AllRows() {
  const auto store = SavesGenerator::Store();
  return store ? store->GetSavedWorkInfos() : Rows{};
}

// False for a row without a book list, so callers may pass any non-null row.
bool Names(const SavedWorkInfo& row, const std::string& imageId) {
  return row.BookListID && std::ranges::find(*row.BookListID, imageId) != row.BookListID->end();
}

std::shared_ptr<BookImageInfo> RebuiltPicture(const std::string& imageId, int bookId, int indexInBook) {
  return std::make_shared<BookImageInfo>(Json{{"ID", imageId}, {"bookid", bookId}, {"bookind", indexInBook}});
}

// Appends the book list's pictures that the book lacks, at the places they had in the list.
ImageList<BookImageInfo> AddLostPictures(std::optional<ImageList<BookImageInfo>> books,
                                         const std::vector<std::string>& ids, int bookId) {
  // With no book at all, the whole list is rebuilt from the ids.
  ImageList<BookImageInfo> list = books ? std::move(*books) : ImageList<BookImageInfo>{};
  uint8_t position = 0;  // A book holds a few pictures; the place is kept as a byte, as the stored lists do.
  for (const std::string& id : ids) {
    const bool present = std::ranges::any_of(list, [&id](const auto& picture) { return picture && picture->Id == id; });
    if (!present) list.push_back(RebuiltPicture(id, bookId, position));
    // Counts every id, present or not, so a rebuilt picture gets its place in the saved list. With
    // A and C in the book and A, B, C saved, B is rebuilt with index 1 and appended after C;
    // Ordered then moves it between them if C has index 2.
    ++position;
  }
  return list;
}

ImageList<BookImageInfo> Ordered(ImageList<BookImageInfo> list, int bookId) {
  // Stable, so when a catalogue picture and a rebuilt one share an index, the catalogue's stays
  // first. Null entries sort as index 0.
  std::ranges::stable_sort(list, {}, [](const auto& picture) { return picture ? picture->IndexInBook : 0; });
  // Keeps an entry that is already there; only ResetCaches removes one.
  Cache().CachedBooks.try_emplace(bookId, list);
  return list;
}

// The book list of one book picture's book.
std::optional<ImageList<BookImageInfo>> BookOf(const BookImageInfo& picture) {
  Caches& cache = Cache();
  if (const auto found = cache.CachedBooks.find(picture.BookId); found != cache.CachedBooks.end()) {
    return found->second;
  }
  // The rows are read once and reused for every later picture, so works saved afterwards are not
  // seen here until ResetCaches. MTGetBookWithSave reads the rows afresh instead.
  if (!cache.savedWorkInfos) cache.savedWorkInfos = AllRows();
  std::shared_ptr<SavedWorkInfo> chosen;
  for (const auto& row : *cache.savedWorkInfos) {
    if (row && Names(*row, picture.Id)) {
      chosen = row;
      break;
    }
  }
  auto book = DataManager::Instance().GetBook(picture.BookId);
  // Without a saved list or a catalogue book nothing is merged or cached, and the next call
  // searches again.
  if (!chosen || !book || !chosen->BookListID) return book;
  return Ordered(AddLostPictures(std::move(book), *chosen->BookListID, picture.BookId), picture.BookId);
}

std::optional<std::vector<std::string>> IdsOf(const std::optional<ImageList<BookImageInfo>>& book) {
  if (!book) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& picture : *book) {
    if (picture) ids.push_back(picture->Id);
  }
  return ids;
}

}  // namespace

std::optional<ImageList<BookImageInfo>> MTGetBookWithSave(std::optional<ImageList<BookImageInfo>> books, int bookId) {
  Caches& cache = Cache();
  // A cached book wins over the one passed in, even if their pictures differ.
  if (const auto found = cache.CachedBooks.find(bookId); found != cache.CachedBooks.end()) return found->second;
  std::shared_ptr<SavedWorkInfo> chosen;
  for (const auto& row : AllRows()) {
    if (!row) continue;
    // A known book is matched by its first picture's id, so an empty book matches no row and comes
    // back unchanged. An unknown book can only be matched by its number.
    const bool matches = books ? !books->empty() && books->front() && Names(*row, books->front()->Id)
                               : row->BookListID && row->BookId == bookId;
    if (matches) {
      chosen = row;  // The newest.
      break;
    }
  }
  if (!chosen || !chosen->BookListID || bookId <= 0) return books;
  return Ordered(AddLostPictures(std::move(books), *chosen->BookListID, bookId), bookId);
}

std::optional<std::vector<std::string>> MTGetListIDBook(const ImageInfo& image) {
  const auto& picture = dynamic_cast<const BookImageInfo&>(image);
  return IdsOf(BookOf(picture));
}

std::optional<std::vector<std::string>> MTGetListIDBook(const std::shared_ptr<BookImageInfo>& image) {
  if (!image) return std::nullopt;
  return IdsOf(BookOf(*image));
}

std::optional<std::vector<std::string>> MTGetListIDBook(const std::string& imageId) {
  // An id that is unknown or belongs to another kind of picture becomes null in the cast and gives
  // none; unlike the overload for a reference, this one does not throw for it.
  return MTGetListIDBook(std::dynamic_pointer_cast<BookImageInfo>(DataManager::Instance().GetAnyImageInfo(imageId)));
}

std::shared_ptr<BookImageInfo> MTGetBookImagesInfo(const std::string& saveId) {
  Caches& cache = Cache();
  if (const auto found = cache.CachedBookImageInfo.find(saveId); found != cache.CachedBookImageInfo.end()) {
    return found->second;
  }
  const auto store = SavesGenerator::Store();
  if (!store) return nullptr;
  std::shared_ptr<SavedWorkInfo> row;
  std::string imageId;
  for (const auto& [id, rows] : store->Dict()) {
    if (row) break;
    for (const auto& candidate : rows) {
      if (candidate && candidate->Id == saveId) {
        row = candidate;
        imageId = id;  // The key a row is listed under is the authority.
        break;
      }
    }
  }
  if (!row) return nullptr;
  // The catalogue's record is preferred and not cached. A record of another kind throws
  // std::bad_cast, since a book cannot be opened from it.
  if (const auto known = DataManager::Instance().GetAnyImageInfo(imageId)) {
    auto picture = std::dynamic_pointer_cast<BookImageInfo>(known);
    if (!picture) throw std::bad_cast();
    return picture;
  }
  auto rebuilt = RebuiltPicture(imageId, row->BookId, row->IndexInBook);
  cache.CachedBookImageInfo.emplace(saveId, rebuilt);
  return rebuilt;
}

// Empties the caches in place; the next lookup fills them again.
void ResetCaches() { Cache() = {}; }

}  // namespace dotloom::MigrationTranslate
