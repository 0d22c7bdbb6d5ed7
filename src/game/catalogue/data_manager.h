// The catalogue manager: the one door through which the game reaches content. It holds the catalogue, the book and
// category lists and the hosts, fetches picture files into their cache, loads the banner and meta bundles, and keeps
// the small records of the player's progress.
#pragma once

#include <atomic>
#include <functional>
#include <set>
#include <unordered_map>

#include "base/bytes.h"
#include "base/event.h"
#include "engine/scene/templates.h"
#include "engine/tasks/task.h"
#include "game/catalogue/records/images_info.h"

namespace dotloom {

class AnimatedImagesDataManager;
struct AnimationFrame;
struct ApiUrlInfo;
struct BookInfo;
struct BooksInfo;
class BoostersData;
class Bundle;
class CategoriesInfo;
class CustomVox;
class GameProgress;
class GlitterData;
struct LocalImagesInfoContainer;
class OneLanguageLockitInfo;
class ServerConnector;
class Texture;
class ViewInfoManager;

// A banner of the strip at the top of the library, as the banner bundle gives it.
struct LoadedTopBanner {
  Template prefab;  // Its root carries a TopBanner.
  int order = 0;
};

// Main thread only, except where it says otherwise. An empty handler is skipped.
class DataManager : public Object {
 public:
  using ImagesHandler = Action<std::shared_ptr<ImagesInfo>>;
  using BooksHandler = Action<std::shared_ptr<BooksInfo>>;
  using TextureHandler = Action<bool, std::optional<std::string>, std::shared_ptr<Texture>>;
  using PngHandler = Action<bool, std::optional<std::string>, std::optional<Bytes>>;
  using ModelHandler = Action<bool, std::shared_ptr<CustomVox>>;
  using BannersHandler = Action<bool, std::shared_ptr<const std::vector<LoadedTopBanner>>>;

  // The time limit that every caller of a picture's file passes, in seconds.
  static constexpr float kPictureTimeLimit = 10;

  DataManager();
  ~DataManager() override;

  static DataManager& Instance();
  // Forgets everything, as a restart would.
  static void Reset();

  // Start-up: lists, small records, the catalogue and banners from the server, and the rest. Once a run.
  void Init(ImagesHandler callback = {});
  bool Initialized() const { return m_initialized; }

  // Set once this run's server has delivered a new catalogue or said the cached one is its latest.
  std::atomic<bool> ImagesInfoUpdated = false;
  Event<> OnInternetAppeared;
  // A catalogue, category list or book list of another size came, or a catalogue on a version's first start.
  Event<> OnLibraryUpdated;
  Event<> OnBannersLoaded;
  // The banner bundle is about to go: drop every banner taken from it.
  Event<> OnBannersDisposed;
  Event<> OnGameProgressLoaded;

  // The catalogue.
  void GetImages(bool force, ImagesHandler handler, bool onlyLocal = false);
  bool ImagesInfoExists() const { return m_imagesInfo != nullptr; }
  // Null until one is loaded.
  std::shared_ptr<ImagesInfo> GetLoadedImages() const { return m_imagesInfo; }
  void SetImagesInfo(std::shared_ptr<ImagesInfo> imagesInfo);
  // A plain picture by its id, or null.
  std::shared_ptr<ImageInfo> GetImageInfo(const std::string& imageId) const;
  // The first of any kind, searched among plain, daily (published), bonus and book pictures.
  std::shared_ptr<ImageInfo> GetAnyImageInfo(const std::string& imageId) const;
  static std::shared_ptr<ImageInfo> GetAnyImageInfo(const std::string& imageId, const ImagesInfo& imagesInfo);
  void LogCountImages();

  // The catalogue's cache. Writing throws when it cannot, and leaves the last good file.
  void SaveImagesInfo() const;
  // The same as a catalogue arrives from the server, which nobody waits for: encoded here, written on the thread of
  // in-order writes, and only where the bytes differ from those last handed over. A failure is logged, and the next
  // catalogue is written whatever it holds.
  void SaveImagesInfoInOrder();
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
  // Copies the built-in pictures into the cache, in order and only where the disk holds other bytes.
  void ReplaceLocalImages();
  // Drops the cached files of pictures that the server has corrected since they were cached.
  void CheckCorrectedImagesOnServer();

  // Files on this device: the downloaded copy first, then the embedded one. Null when neither reads.
  template <class T>
  static std::shared_ptr<T> CheckDownloadedFile(const std::string& fileName);
  static std::optional<std::string> CheckDownloadedTextFile(const std::string& fileName);
  // Nothing for a name that is no file name, a missing file or no data folder.
  static std::optional<Bytes> ReadDownloadedFile(const std::string& fileName);
  // A built-in picture's or model's copy still on its way to the cache: the embedded bytes it is a copy of, which a
  // read takes rather than wait behind the writer's queue. None for any other file.
  static std::optional<Bytes> ShippedCopyOnItsWay(const std::string& fileName);
  // Keeps a copy of a record in the downloads folder, encoded at the call and written in order, only where the file
  // holds other bytes; a read through ReadDownloadedFile waits for it. `stored` runs on the main thread once the file
  // holds the copy; a failure is logged.
  template <class T>
  static void StoreDownloadedFile(const std::string& fileName, const T& record, std::function<void()> stored = {});
  template <class T>
  Task<> SearchForLocalFile(std::string fileName, Action<std::shared_ptr<T>> handler, bool byTask);
  Task<> SearchForLocalTextFile(std::string fileName, Action<std::optional<std::string>> handler, bool byTask);
  template <class T>
  static Task<> CheckEmbeddedVersion(std::string fileName, Action<std::shared_ptr<T>> handler);
  static Task<> CheckEmbeddedTextVersion(std::string fileName, Action<std::optional<std::string>> handler);
  // Makes the buffer at least so long, keeping what it holds.
  template <class T>
  static std::vector<T>& ExtendArrayIfNeed(std::vector<T>& array, size_t minLength) {
    if (array.size() < minLength) array.resize(minLength);
    return array;
  }

  // Books and categories. The handlers answer at once when a list is loaded and `force` is off.
  void GetBooksInfo(bool force, BooksHandler handler, bool onlyLocal);
  // These load nothing, and are safe on any thread.
  std::shared_ptr<BooksInfo> GetLoadedBooksInfo() const { return m_booksInfo; }
  std::shared_ptr<BooksInfo> GetBooksInfo() const { return m_booksInfo; }
  std::shared_ptr<BookInfo> GetBookInfo(int32_t id) const;
  void SetBooksInfo(std::shared_ptr<BooksInfo> booksInfo) { m_booksInfo = std::move(booksInfo); }
  void GetCaterories(bool force, Action<std::shared_ptr<CategoriesInfo>> handler, bool onlyLocal);
  // The book pictures of each book, in book order; null without a catalogue.
  const std::map<int32_t, ImageList<BookImageInfo>>* GetBooks();
  // One book's pictures, with those that only old saved works still name; null without a catalogue.
  std::optional<ImageList<BookImageInfo>> GetBook(int32_t bookId);
  bool IsHasBookImages() const;

  // The handler may run twice: with the device's copy, which `force` passes over, then with a newer one from the
  // server.
  void GetOneLanguageLockit(bool force, const std::string& locale,
                            Action<std::shared_ptr<OneLanguageLockitInfo>> handler);

  // The content hosts: at once when loaded, else once a copy on this device has been read.
  void GetHosts(Action<std::shared_ptr<ApiUrlInfo>> handler);
  std::shared_ptr<ApiUrlInfo> GetLoadedHosts() const { return m_apiUrlInfo; }

  // Picture files. Each answer is a new texture that belongs to the receiver. A caller whose time limit runs out is
  // answered (false, none, null) once; the download goes on and fills the cache.
  void GetImageAsset(const std::shared_ptr<ImageInfo>& imageInfo, TextureHandler handler,
                     float timer = kPictureTimeLimit);
  void GetImagePng(const std::string& id, PngHandler handler);
  void GetImagePng(const std::shared_ptr<ImageInfo>& imageInfo, PngHandler handler);
  void GetPhotoAsset(const std::string& id, TextureHandler handler);
  bool TryGetCachedPngSize(const ImageInfo& imageInfo, int& width, int& height, std::string& error) const;
  bool CheckLocalAsset(const ImageInfo& imageInfo) const;
  void GetImageAsset3D(const std::shared_ptr<ImageInfo>& imageInfo, ModelHandler handler);
  void GetImageAsset3DForce(const std::shared_ptr<ImageInfo>& imageInfo, ModelHandler handler);
  // Stops the load registered under the key, which then never answers.
  void StopLoadingCoroutine(const std::string& key);
  void StopLoading(const std::string& key) { StopLoadingCoroutine(key); }
  bool IsLoading(const std::string& key) const { return m_loadsInFlight.contains(key); }
  // Only while animated pictures are on; otherwise the handler is never called.
  void GetGifImageWithId(const std::string& id, Action<bool, std::vector<AnimationFrame>> handler);

  // Banners and the meta game's bundle.
  void GetBanners(BannersHandler handler, bool isForce);
  std::shared_ptr<const std::vector<LoadedTopBanner>> GetLoadedBanners() const { return m_loadedBanners; }
  Task<> DownloadMetaAssetBundle(std::string assetName, Action<std::shared_ptr<const Bundle>> callback);
  std::shared_ptr<const Bundle> GetLoadedMetaBundle() const { return m_loadedMetaGame; }
  // Drops every kept version of a meta bundle.
  static void ClearCachedMetaBundles(const std::string& assetName);

  // View records.
  void LoadViewList();
  // When the game goes to the background.
  void SaveViewList() const;
  ViewInfoManager* GetViewInfoManager() const { return m_viewInfoManager.get(); }
  void OnDeleteSavedWork(const std::shared_ptr<ImageInfo>& imageInfo, const std::string& saveId);
  void CleanSceneMemory(bool isCleanMaterials);

  // The small records of the player's progress, in the saves folder.
  void LoadGameProgress();
  void LoadBoostersData();
  void LoadGlitterData();
  void LoadImagesWithCoinDoubleReward();
  // Each written in order from the record as it is at the call, and uploaded once written (the double-coins list
  // is not uploaded): answers true once handed over. A failure is reported as the serializer reports one, and keeps
  // the file out of the cloud. Each load waits for the writes of its file on their way. A caller that acts on the
  // counts being on the disk passes `landed`, which hears on the main thread whether they landed, ahead of the upload.
  bool SaveGameProgress();
  bool SaveBoostersData(std::function<void(bool written)> landed = {});
  bool SaveGlitterData();
  bool SaveImagesWithDoubleReward();
  void AddIdToImagesWithDoubleCoinsReward(const std::string& id);
  void RemoveIdFromImagesWithDoubleCoinsReward(const std::string& id);
  // Takes over the booster counts that old versions kept in the preferences. Throws for null.
  bool MigrateBoostersIfNeed(const std::shared_ptr<BoostersData>& boostersData);
  std::shared_ptr<GameProgress> gameProgress() const { return m_gameProgress; }
  // The loaded record, or an empty one before it is loaded.
  const GameProgress& GetGameProgress() const;
  void SetGameProgress(std::shared_ptr<GameProgress> progress) { m_gameProgress = std::move(progress); }
  std::shared_ptr<dotloom::BoostersData> BoostersData() const { return m_boostersData; }
  void SetBoostersData(std::shared_ptr<dotloom::BoostersData> data) { m_boostersData = std::move(data); }
  std::shared_ptr<dotloom::GlitterData> GlitterData() const { return m_glitterData; }
  void SetGlitterData(std::shared_ptr<dotloom::GlitterData> data) { m_glitterData = std::move(data); }
  std::shared_ptr<std::set<std::string>> CoinsDoubleReward() const { return m_coinsDoubleReward; }
  void SetCoinsDoubleReward(std::shared_ptr<std::set<std::string>> ids) { m_coinsDoubleReward = std::move(ids); }
  bool GameProgressLoaded() const { return m_gameProgressLoaded; }

  // Reachability and the survey report.
  void UpdateOnInternetAppered(int status);
  void SendSurveyCompleted(const std::string& attributionNetworkName);
  void GetSurveyAvailable(const std::string& attributionNetworkName, Action<bool, bool> callback,
                          std::shared_ptr<CancellationSource> cancellation);
  void TryResendSurveyResult();

  ServerConnector& GetServerConnector() const { return *m_serverConnector; }

 private:
  Task<> GetImagesList(bool force, ImagesHandler handler, bool onlyLocal);
  void OnServerCatalogue(std::shared_ptr<ImagesInfo> catalogue, DateTime date, const ImagesHandler& handler);
  Task<> LoadBookList(bool force, BooksHandler handler, bool onlyLocal);
  Task<> LoadCategories(bool force, Action<std::shared_ptr<CategoriesInfo>> handler, bool onlyLocal);
  Task<> LoadLockit(bool force, std::string locale, Action<std::shared_ptr<OneLanguageLockitInfo>> handler);
  Task<> LoadHosts(Action<std::shared_ptr<ApiUrlInfo>> handler);
  void OnServerHosts(std::shared_ptr<ApiUrlInfo> hosts);
  Task<> LoadPicture(std::shared_ptr<ImageInfo> imageInfo, TextureHandler handler, float timer, uint64_t load);
  Task<> LoadPng(std::string id, PngHandler handler);
  Task<> LoadPhoto(std::string id, TextureHandler handler);
  Task<> LoadModel(std::shared_ptr<ImageInfo> imageInfo, ModelHandler handler, bool lookLocally);
  void Register(const std::string& key, uint64_t load, Routine routine);
  void Unregister(const std::string& key, uint64_t load);
  Task<> LoadBanners(std::string bundleName, Action<bool> onEnd, bool isForce);
  Task<> LoadLocalBanners(std::string cachePath, std::string bundleName, Action<bool> onEnd);
  void EndBannersLoad(bool updated, const BannersHandler& handler);
  void UnloadBanners();

  bool m_initialized = false;
  std::unique_ptr<ServerConnector> m_serverConnector;
  std::unique_ptr<AnimatedImagesDataManager> m_animatedImagesDataManager;
  std::unique_ptr<ViewInfoManager> m_viewInfoManager;
  std::shared_ptr<ImagesInfo> m_imagesInfo;
  std::shared_ptr<const Bytes> m_cacheHandedOver;  // The cache's bytes as last handed to the writer.
  std::atomic<std::shared_ptr<BooksInfo>> m_booksInfo;
  std::shared_ptr<CategoriesInfo> m_categoriesInfo;
  std::shared_ptr<LocalImagesInfoContainer> m_localImagesInfo;
  std::shared_ptr<ApiUrlInfo> m_apiUrlInfo;
  std::shared_ptr<const ApiUrlInfo> m_storedHosts;  // The host list as this session last wrote it to the device.
  std::optional<std::map<int32_t, ImageList<BookImageInfo>>> m_books;  // From m_imagesInfo.
  // Each load is told apart by its number, so that an answer stops only its own.
  std::unordered_map<std::string, std::pair<uint64_t, Routine>> m_loadsInFlight;
  uint64_t m_lastLoad = 0;

  std::shared_ptr<GameProgress> m_gameProgress;
  std::shared_ptr<dotloom::BoostersData> m_boostersData;
  std::shared_ptr<dotloom::GlitterData> m_glitterData;
  std::shared_ptr<std::set<std::string>> m_coinsDoubleReward = std::make_shared<std::set<std::string>>();
  bool m_gameProgressLoaded = false;

  std::shared_ptr<const Bundle> m_loadedBannersAssetBundle;
  std::shared_ptr<const std::vector<LoadedTopBanner>> m_loadedBanners;
  bool m_bannersLoading = false;
  std::shared_ptr<const Bundle> m_loadedMetaGame;

  static inline bool s_pendingSurveyCompletedRequest = false;
};

}  // namespace dotloom

#include "game/catalogue/data_manager_local.h"
