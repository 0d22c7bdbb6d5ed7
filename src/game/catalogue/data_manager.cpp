#include "game/catalogue/data_manager.h"

#include "game/catalogue/records/books_info.h"

namespace dotloom {

DataManager& DataManager::Instance() {
  static DataManager instance;
  return instance;
}

void DataManager::SetImagesInfo(std::shared_ptr<ImagesInfo> imagesInfo) {
  m_imagesInfo = std::move(imagesInfo);
  m_books.clear();
}

void DataManager::GetBooksInfo(bool force, BooksHandler handler, bool onlyLocal) {
  const auto books = GetLoadedBooksInfo();
  if (!books || force) {
    Routine::Start(this, LoadBookList(force, std::move(handler), onlyLocal));
  } else if (handler) {
    handler(books);
  }
}

std::shared_ptr<BookInfo> DataManager::GetBookInfo(int32_t id) const {
  const auto books = GetLoadedBooksInfo();
  return books ? books->Find(id) : nullptr;
}

Task<> DataManager::LoadBookList(bool force, BooksHandler handler, bool onlyLocal) {
  // PENDING: load the book list from its local file unless forced, then from the server unless only local.
  co_return;
}

bool DataManager::TryGetCachedPngSize(const ImageInfo& imageInfo, int& width, int& height, std::string& error) const {
  // PENDING: read the size from the header of the cached picture file.
  width = height = -1;
  error = "File not found";
  return false;
}

}  // namespace dotloom
