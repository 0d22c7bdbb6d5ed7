// The catalogue manager's start-up, the catalogue itself, corrected pictures, reachability and survey reports.
#include "game/catalogue/data_manager.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

#include "base/files.h"
#include "engine/scene/sole.h"
#include "game/catalogue/animated_images_data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/categories_info.h"
#include "game/catalogue/records/local_images.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/glitter/glitter_data.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/core/storage/saves_in_order.h"
#include "game/economy/game_progress.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {
namespace {

// Bonus and daily pictures are left out, so a change among those alone does not count as a new
// size in OnServerCatalogue. No catalogue counts as 0.
int PlainAndBookCount(const std::shared_ptr<ImagesInfo>& catalogue) {
  return catalogue ? static_cast<int>(catalogue->Images().size() + catalogue->BookImages().size()) : 0;
}

// When the file came to be, in UTC. A file system without birth times gives the last change.
std::optional<DateTime> CreationTimeUtc(const std::string& path) {
  struct statx facts{};
  // The mask only asks for the two times; stx_mask then tells which of them the file system really
  // gave.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &facts) != 0) return std::nullopt;
  const auto& stamp = facts.stx_mask & STATX_BTIME ? facts.stx_btime : facts.stx_mtime;
  // The nanoseconds become ticks of 100 ns: 500,000,000 ns give 5,000,000 ticks, half a second.
  return DateTime::FromUnixSeconds(stamp.tv_sec) + TimeSpan(stamp.tv_nsec / 100);
}

// A linear search for the first match; null when no picture has the id.
template <class Kind>
std::shared_ptr<ImageInfo> FindIn(const ImageList<Kind>& images, const std::string& id) {
  const auto found = std::ranges::find(images, id, &ImageInfo::Id);
  return found == images.end() ? nullptr : *found;
}

// For the main menu's badge, once the main manager exists.
void CountNewContent(const std::shared_ptr<ImagesInfo>& catalogue) {
  const Handle<MainManager> main = MainManager::Instance();
  if (main && catalogue) main->CalculateNewContentCount(*catalogue);
}

}  // namespace

DataManager::DataManager() : m_serverConnector(std::make_unique<ServerConnector>()) {}
DataManager::~DataManager() { Expire(); }  // Its routines end before its parts.

DataManager& DataManager::Instance() { return Held<DataManager>(); }

void DataManager::Reset() { OneHeld<DataManager>().reset(); }

// The connector is initialised before GetImages and CheckCorrectedImagesOnServer send their
// requests through it.
void DataManager::Init(ImagesHandler callback) {
  LoadLocalImagesInfo();
  m_serverConnector->Init();
  m_serverConnector->OnInternetAppeared.Add(this, [this] {
    ContentRetries().Clear();  // Files that failed as the network went are worth asking for again.
    OnInternetAppeared.Raise();
  });
  InternetReachabilityController::Instance()->SubscribeToInternetStatusChange(
      this, [this](NetworkReachability status) { UpdateOnInternetAppered(static_cast<int>(status)); });
  GetBooksInfo(false, {}, true);
  GetBooksInfo(true, {}, false);
  LoadGameProgress();
  LoadBoostersData();
  LoadGlitterData();
  GlitterFacade::Init();
  // Being forced, this load skips the device's copy, so the callback hears only of a catalogue
  // from the server, and only under the conditions in OnServerCatalogue.
  GetImages(true, std::move(callback), false);
  GetBanners({}, true);
  // The images manager keeps a reference to the connector, so the connector must outlive it. One
  // that already exists is kept.
  if (AbAnimatedImages::Instance().IsOn() && !m_animatedImagesDataManager) {
    m_animatedImagesDataManager = std::make_unique<AnimatedImagesDataManager>(*m_serverConnector);
  }
  CheckCorrectedImagesOnServer();
  LoadViewList();
  TryResendSurveyResult();
  LoadImagesWithCoinDoubleReward();
  // Needs m_localImagesInfo, without which ReplaceLocalImages returns at once.
  if (AppData::IsFirstLaunchInNewVersion()) ReplaceLocalImages();
  m_initialized = true;
}

// Each change of catalogue goes through here, so that m_books is dropped together with the
// catalogue it stood beside.
void DataManager::SetImagesInfo(std::shared_ptr<ImagesInfo> imagesInfo) {
  m_imagesInfo = std::move(imagesInfo);
  m_books.reset();
}

void DataManager::GetImages(bool force, ImagesHandler handler, bool onlyLocal) {
  // With a catalogue in memory the handler runs inside this call, and the server is not asked.
  if (m_imagesInfo && !force) {
    if (handler) handler(m_imagesInfo);
    return;
  }
  Routine::Start(this, GetImagesList(force, std::move(handler), onlyLocal));
}

Task<> DataManager::GetImagesList(bool force, ImagesHandler handler, bool onlyLocal) {
  // A forced load asks only the server. Otherwise the device's copy is read: the downloaded one at once, and handed
  // over; the embedded one in the background, only made current, for the next request to find.
  if (!force) {
    SearchForLocalImagesInfo([this](std::shared_ptr<ImagesInfo> local) { SetImagesInfo(std::move(local)); });
    if (m_imagesInfo) {
      CountNewContent(m_imagesInfo);
      if (handler) handler(m_imagesInfo);
    }
  }
  // A handler can be called twice: first with the device's copy, then with the server's catalogue
  // if that passes the test in OnServerCatalogue.
  if (!onlyLocal) {
    m_serverConnector->GetImagesList(Bind(this, [this, handler](std::shared_ptr<ImagesInfo> catalogue, DateTime date) {
      OnServerCatalogue(std::move(catalogue), date, handler);
    }));
  }
  co_return;
}

void DataManager::OnServerCatalogue(std::shared_ptr<ImagesInfo> catalogue, DateTime date,
                                    const ImagesHandler& handler) {
  // Without a catalogue the current one stays, and so does the stored date.
  if (!catalogue) return;
  // Taken before SetImagesInfo replaces the catalogue it counts.
  const int oldSize = PlainAndBookCount(m_imagesInfo);
  SetImagesInfo(std::move(catalogue));
  SaveImagesInfoInOrder();
  AppData::LibraryFileDate.Set(date);
  ImagesInfoUpdated = true;
  CountNewContent(m_imagesInfo);
  // A catalogue of the same size is stored and becomes current, but is not announced. Going from
  // 900 plain and 40 book pictures to 901 and 40 gives 941 against 940, so the handler and the
  // event both run.
  if (PlainAndBookCount(m_imagesInfo) != oldSize || AppData::IsFirstLaunchInNewVersion()) {
    if (handler) handler(m_imagesInfo);
    OnLibraryUpdated.Raise();
  }
}

// Looks among the plain pictures only; GetAnyImageInfo searches the other lists too.
std::shared_ptr<ImageInfo> DataManager::GetImageInfo(const std::string& imageId) const {
  return m_imagesInfo ? FindIn(m_imagesInfo->Images(), imageId) : nullptr;
}

std::shared_ptr<ImageInfo> DataManager::GetAnyImageInfo(const std::string& imageId) const {
  return m_imagesInfo ? GetAnyImageInfo(imageId, *m_imagesInfo) : nullptr;
}

// The order decides when an id stands in several lists: plain, then daily, bonus and book.
std::shared_ptr<ImageInfo> DataManager::GetAnyImageInfo(const std::string& imageId, const ImagesInfo& imagesInfo) {
  if (auto found = FindIn(imagesInfo.Images(), imageId)) return found;
  if (auto found = FindIn(imagesInfo.DailyImages(), imageId)) return found;
  if (auto found = FindIn(imagesInfo.BonusImages(), imageId)) return found;
  return FindIn(imagesInfo.BookImages(), imageId);
}

// This is a real forced load, with all the effects of OnServerCatalogue. The line is written only
// when that calls the handler.
void DataManager::LogCountImages() {
  GetImages(
      true,
      [](const std::shared_ptr<ImagesInfo>& catalogue) {
        if (!catalogue) return;
        Log::Info(std::to_string(catalogue->Images().size()) + " plain, " +
                  std::to_string(catalogue->BonusImages().size()) + " bonus, " +
                  std::to_string(catalogue->DailyImages().size()) + " daily and " +
                  std::to_string(catalogue->BookImages().size()) + " book pictures");
      },
      false);
}

namespace {
// The built-in files posted to the cache, by their name there, with the embedded file each copies.
std::mutex g_shippedMutex;
// Entries stay after their files are written. Whether one still matters is asked of SavesInOrder
// in ShippedCopyOnItsWay.
std::map<std::string, std::string> g_shipped;
}  // namespace

// Gives the embedded bytes while the write of that file is still pending. Nothing is returned for
// a name that was never posted, or once its write is done.
std::optional<Bytes> DataManager::ShippedCopyOnItsWay(const std::string& fileName) {
  std::string embedded;
  {
    const std::scoped_lock lock(g_shippedMutex);
    const auto found = g_shipped.find(fileName);
    if (found == g_shipped.end()) return std::nullopt;
    // The name is copied out, so that the lock is not held while the embedded file is read.
    embedded = found->second;
  }
  if (!SavesInOrder::Pending(AppPathsConfig::DownloadsPath() + fileName)) return std::nullopt;
  return EmbeddedFiles::Source()->Read(embedded);
}

void DataManager::ReplaceLocalImages() {
  if (!m_localImagesInfo) return;
  const auto source = EmbeddedFiles::Source();
  const std::string folder = AppPathsConfig::DownloadsPath();
  for (const auto& image : m_localImagesInfo->CurrentImages) {
    // The id becomes a file name in the downloads folder, so one that does not pass is left out.
    if (!IsSafeFileName(image->Id)) continue;
    const auto picture = source->Read(LocalImagesInfoContainer::PictureFile(image->Id));
    const auto model = image->Is3D ? source->Read(LocalImagesInfoContainer::ModelFile(image->Id)) : std::nullopt;
    // A 3D picture is replaced only when both its files can be read, so that a new picture is not
    // paired with an old model.
    if (!picture || (image->Is3D && !model)) continue;
    // Written in order, only where the disk holds other bytes; till then a read takes the embedded bytes.
    {
      // The names are entered before the writes are posted. In the other order, a reader could
      // meet a pending write that the map does not know yet, and take the old file from the disk.
      const std::scoped_lock lock(g_shippedMutex);
      g_shipped[image->Id + ".ast"] = LocalImagesInfoContainer::PictureFile(image->Id);
      if (model) g_shipped[image->Id + ".asd"] = LocalImagesInfoContainer::ModelFile(image->Id);
    }
    SavesInOrder::PostIfChanged(folder + image->Id + ".ast", *picture);
    if (model) SavesInOrder::PostIfChanged(folder + image->Id + ".asd", *model);
  }
}

// Removes downloaded pictures that are older than their correction. No new copy is fetched here.
void DataManager::CheckCorrectedImagesOnServer() {
  m_serverConnector->GetCorrectedImagesList(Bind(this, [](ServerConnector::Corrections corrections, DateTime date) {
    AppData::CorrectedImagesFileDate.Set(date);
    const std::string folder = AppPathsConfig::DownloadsPath();
    for (const auto& [id, corrected] : corrections) {
      if (!IsSafeFileName(id)) continue;
      const std::string picture = folder + id + ".ast";
      // A copy on its way would come after the removal, with a newer date than the correction's.
      SavesInOrder::WaitFor(picture);
      // The model is removed along with the picture, so its pending write has to be finished too.
      SavesInOrder::WaitFor(folder + id + ".asd");
      const auto created = CreationTimeUtc(picture);
      // A picture that is not on the disk needs nothing. With a correction of 12:00 UTC, a copy
      // made at 10:00 is removed, and one made at 12:00 or later stays.
      if (!created || *created >= corrected.ToUtc()) continue;
      std::error_code ignored;
      std::filesystem::remove(picture, ignored);
      // The model has no date check of its own: the picture's date decides for both.
      std::filesystem::remove(folder + id + ".asd", ignored);
    }
  }));
}

void DataManager::UpdateOnInternetAppered(int status) {
  if (status == 0) return;
  GetBooksInfo(true, {}, false);
  GetBanners({}, true);
  TryResendSurveyResult();
}

void DataManager::SendSurveyCompleted(const std::string& attributionNetworkName) {
  // Stored before it is sent, so that a report that fails, or finds no connection, is still there
  // for a later try.
  AppData::PendingSurveyCompletedRequest.Set(attributionNetworkName);
  TryResendSurveyResult();
}

void DataManager::TryResendSurveyResult() {
  const auto pending = AppData::PendingSurveyCompletedRequest.Get();
  // One report is under way at a time; an empty name counts as none.
  if (s_pendingSurveyCompletedRequest || !pending || pending->empty()) return;
  if (!InternetReachabilityController::IsAvailable()) return;
  s_pendingSurveyCompletedRequest = true;
  // The callback captures nothing of this object, so it can still clear the static flag after the
  // manager is gone.
  m_serverConnector->SendSurveyCompleted(*pending, [](bool success) {
    s_pendingSurveyCompletedRequest = false;
    // After a failure the key stays, and the next start-up, change of reachability or completed
    // survey tries again.
    if (success) PlayerPrefsWrapper::DeleteKey(AppData::PendingSurveyCompletedRequest.key);
  });
}

void DataManager::GetSurveyAvailable(const std::string& attributionNetworkName, Action<bool, bool> callback,
                                     std::shared_ptr<CancellationSource> cancellation) {
  m_serverConnector->GetSurveyAvailable(attributionNetworkName, std::move(callback), std::move(cancellation));
}

void DataManager::LoadViewList() {
  m_viewInfoManager = std::make_unique<ViewInfoManager>();
  m_viewInfoManager->LoadViewList();
}

void DataManager::SaveViewList() const {
  // Before LoadViewList has run there is nothing to save, and the call does nothing.
  if (m_viewInfoManager) m_viewInfoManager->SaveViewList();
}

void DataManager::OnDeleteSavedWork(const std::shared_ptr<ImageInfo>& imageInfo, const std::string&) {
  if (!m_viewInfoManager || !imageInfo) return;
  // Only the zoom events go; the picture's record itself remains. The change is not saved here:
  // that is left to SaveViewList.
  if (auto* record = m_viewInfoManager->GetOrAddViewInfo(imageInfo->Id, imageInfo->IdHash)) record->zoomEvents.clear();
}

void DataManager::CleanSceneMemory(bool) {
  // Textures and bundles are shared pointers: what nothing holds is already gone.
}

}  // namespace dotloom
