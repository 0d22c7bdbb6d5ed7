// The catalogue manager: holds the loaded catalogue and lists, and fetches their files.
#pragma once

#include <atomic>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/tasks/task.h"
#include "game/catalogue/records/images_info.h"
#include "game/economy/meta_game_service.h"

namespace dotloom {

struct BookInfo;
struct ImageAsset3D;
class ServerConnector;
struct BooksInfo;
struct LocalImagesInfoContainer;
class OneLanguageLockitInfo;

// Main thread only, except where it says otherwise. An empty handler is skipped.
class DataManager : public Object {
 public:
  using ImagesHandler = Action<std::shared_ptr<ImagesInfo>>;
  using BooksHandler = Action<std::shared_ptr<BooksInfo>>;

  static DataManager& Instance();

  void GetImages(bool force, ImagesHandler callback, bool onlyLocal = false) {
    // PENDING: answer with the current catalogue.
  }
  // Null until one is loaded.
  std::shared_ptr<ImagesInfo> GetLoadedImages() const { return m_imagesInfo; }
  void SetImagesInfo(std::shared_ptr<ImagesInfo> imagesInfo);

  // Writes the loaded catalogue to its cache. Throws when it cannot, and leaves the last good file.
  void SaveImagesInfo() const;
  // Answers at once from the downloaded cache, or else later from the embedded copy. That copy gives no answer when it
  // is missing, or when another catalogue has been loaded in the meantime.
  void SearchForLocalImagesInfo(ImagesHandler callback);
  // Null when the file is missing or damaged.
  static std::shared_ptr<ImagesInfo> LoadDownloadedImagesInfo();
  static Task<> LoadEmbeddedImagesInfo(ImagesHandler callback);
  // Parses a whole cache file, or throws. Safe on any thread.
  static std::shared_ptr<ImagesInfo> GenerateImagesInfo(ByteView file);

  // The list of built-in pictures; null when it is missing or damaged.
  void LoadLocalImagesInfo();
  std::shared_ptr<LocalImagesInfoContainer> LocalImagesInfo() const { return m_localImagesInfo; }

  // Answers at once when a list is loaded and `force` is off.
  void GetBooksInfo(bool force, BooksHandler handler, bool onlyLocal);
  // These two load nothing, and are safe on any thread.
  std::shared_ptr<BooksInfo> GetLoadedBooksInfo() const { return m_booksInfo; }
  std::shared_ptr<BookInfo> GetBookInfo(int32_t id) const;
  void SetBooksInfo(std::shared_ptr<BooksInfo> booksInfo) { m_booksInfo = std::move(booksInfo); }

  // The handler may run twice: with the device's copy, which `force` passes over, then with a newer one from the
  // server.
  void GetOneLanguageLockit(bool force, const std::string& locale,
                            Action<std::shared_ptr<OneLanguageLockitInfo>> handler);

  bool TryGetCachedPngSize(const ImageInfo& imageInfo, int& width, int& height, std::string& error) const;

 private:
  Task<> LoadBookList(bool force, BooksHandler handler, bool onlyLocal);

  std::shared_ptr<ImagesInfo> m_imagesInfo;
  std::atomic<std::shared_ptr<BooksInfo>> m_booksInfo;
  std::shared_ptr<LocalImagesInfoContainer> m_localImagesInfo;
  std::map<int32_t, ImageList<BookImageInfo>> m_books;  // The pictures of each book, from m_imagesInfo.

 public:
  // Loads the local catalogue, starts the server checks, and marks the manager initialised.
  void Init() {
    // PENDING: the catalogue's start-up.
  }
  // Answers once, with whether the model arrived.
  void GetImageAsset3D(std::shared_ptr<ImageInfo> image, Action<bool, std::shared_ptr<ImageAsset3D>> handler) {
    // PENDING: fetch the 3D model within its time limit.
    handler(false, nullptr);
  }
  // Frees the assets that nothing references; `fromMenu` when the menu scene is active.
  void CleanSceneMemory(bool fromMenu) {
    // PENDING: unload unreferenced assets.
  }
  void GetBanners(Action<> handler, bool force) {
    // PENDING: load the top banners' bundle.
  }
  void SaveViewList() {
    // PENDING: the view counters' SaveViewList.
  }
  ServerConnector* GetServerConnector() {
    // PENDING: the content-server client.
    return nullptr;
  }
  GameProgress& GetGameProgress() { return m_gameProgress; }

 private:
  GameProgress m_gameProgress;  // PENDING: loaded from gameProgress.sav.
};

}  // namespace dotloom
