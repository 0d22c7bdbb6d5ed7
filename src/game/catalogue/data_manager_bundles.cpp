// The catalogue manager's content bundles: the top banners of the library, and the meta game's art.
#include <algorithm>

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "game/catalogue/content_limits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_data/app_data.h"
#include "game/menu/top_banner.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// Loads the library's banner bundle and the meta game's bundle, each from a copy on the device
// first where there is one, then from the server. A banner load goes from GetBanners through
// LoadBanners, which sets m_loadedBannersAssetBundle and reports through its end handler;
// EndBannersLoad then turns the bundle into the ordered list that the game reads. Banner loads
// take turns by m_bannersLoading, and the old bundle is dropped before a downloaded one is opened.
// The meta bundle is used in the version already recorded, while a newer one is only fetched and
// recorded for the next start.
constexpr float kBannersWait = 15;  // Seconds that a banner download is waited for.
constexpr size_t kMostBundleCaches = 10;
constexpr char kMetaBundlesFolder[] = "bundles";
constexpr std::string_view kUnableToWrite = "Unable to write data";

void ReportBundleError(GDE_Mode mode, GDE_ErrorType kind, const std::string& object, const std::string& message = {}) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, mode, kind, object, message, true);
}

// The banners that a bundle holds, ordered by their place in the strip; equal places keep the bundle's order.
std::vector<LoadedTopBanner> BannersOf(const std::shared_ptr<const Bundle>& bundle) {
  std::vector<LoadedTopBanner> banners;
  for (const auto& name : bundle->TemplateNames()) {
    // One banner that this version cannot build leaves the others in the strip.
    try {
      Template prefab = Template::Load(name, bundle);
      const Handle<Node> probe = prefab.Instantiate();
      if (const auto banner = probe->GetComponent<TopBanner>()) banners.push_back({prefab, banner->Order()});
      probe->DestroyNow();
    } catch (const std::exception& error) {
      Log::Error("A banner is left out: " + name + ": " + error.what());
    }
  }
  std::ranges::stable_sort(banners, {}, &LoadedTopBanner::order);
  return banners;
}

// Built anew at each call: callers share the folder on the disk, not a cache object.
BundleCache MetaBundles() { return BundleCache(AppPathsConfig::DownloadsPath() + kMetaBundlesFolder); }

}  // namespace

void DataManager::ClearCachedMetaBundles(const std::string& assetName) {
  try {
    MetaBundles().Clear(assetName);
  } catch (const std::exception& error) {
    Log::Error(std::string("The meta bundles could not be cleared: ") + error.what());
  }
}

// With a bundle loaded the handler runs here at once with false, and may run again when the
// routine ends, so it must bear being called twice.
void DataManager::GetBanners(BannersHandler handler, bool isForce) {
  if (m_loadedBannersAssetBundle && handler) handler(false, m_loadedBanners);
  Routine::Start(this, LoadBanners(
                           std::string(ServerPaths::kTopBanners),
                           [this, handler](bool updated) { EndBannersLoad(updated, handler); }, isForce));
}

// True from a load means only that it tried to set a bundle: when even the embedded copy is
// missing, the pointer is null and the handler hears false. OnBannersLoaded is raised only for a
// newly built list, after the handler has had it.
void DataManager::EndBannersLoad(bool updated, const BannersHandler& handler) {
  try {
    if (!updated || !m_loadedBannersAssetBundle) {
      if (handler) handler(false, m_loadedBanners);
      return;
    }
    m_loadedBanners = std::make_shared<const std::vector<LoadedTopBanner>>(BannersOf(m_loadedBannersAssetBundle));
    if (handler) handler(true, m_loadedBanners);
    OnBannersLoaded.Raise();
  } catch (const std::exception& error) {
    Log::Error(std::string("The banners could not be taken from their bundle: ") + error.what());
  }
}

// The event comes while the bundle is still held, so that listeners can let go of their banners
// first. Without a bundle nothing is raised.
void DataManager::UnloadBanners() {
  if (!m_loadedBannersAssetBundle) return;
  OnBannersDisposed.Raise();
  m_loadedBannersAssetBundle = nullptr;
  m_loadedBanners = nullptr;
}

Task<> DataManager::LoadBanners(std::string bundleName, Action<bool> onEnd, bool isForce) {
  // Later calls wait here until the running load clears the flag, as two loads at once would both
  // replace the bundle.
  co_await WaitWhile([this] { return m_bannersLoading; });
  m_bannersLoading = true;
  const auto end = [onEnd](bool updated) {
    try {
      if (onEnd) onEnd(updated);
    } catch (const std::exception& error) {
      Log::Error(std::string("A banner handler failed: ") + error.what());
    }
  };
  // Whatever happens below, the next banner load must not wait for ever.
  struct Flag {
    DataManager* self;
    Owner life;
    ~Flag() {
      if (life.IsAlive()) self->m_bannersLoading = false;
    }
  } const flag{this, this};

  if (!isForce && m_loadedBannersAssetBundle) co_return end(false);
  const std::string cachePath = AppPathsConfig::DownloadsPath() + bundleName;
  // The device's copy is shown first, so the strip need not wait for the server's answer.
  if (!m_loadedBannersAssetBundle) co_await LoadLocalBanners(cachePath, bundleName, end);

  // The answers are held apart from this routine: one that comes after it has given up must not write into it.
  const auto isNewer = std::make_shared<std::optional<bool>>();
  m_serverConnector->IsBannersUpdated(bundleName, [isNewer](bool newer) { *isNewer = newer; });
  co_await WaitUntil([isNewer] { return isNewer->has_value(); });
  if (m_loadedBannersAssetBundle && !**isNewer) co_return;

  const auto answer = std::make_shared<std::optional<std::pair<std::optional<Bytes>, DateTime>>>();
  m_serverConnector->GetBannersAssetBundle(
      bundleName, [answer](std::optional<Bytes> bytes, DateTime date) { answer->emplace(std::move(bytes), date); },
      isForce);
  // Counts unscaled time, so a paused or slowed game does not stretch the wait. At 0.05 seconds a
  // frame it gives up after about 300 frames.
  for (float waited = 0; !*answer && waited < kBannersWait; waited += Time::UnscaledDelta()) co_await NextFrame();
  auto& download = *answer;
  // No answer in time and an answer without bytes end alike: the banners on show stay, since
  // nothing has been unloaded yet.
  if (!download || !download->first) co_return ReportBundleError(GDE_Mode::Main, GDE_ErrorType::no_data, bundleName);

  UnloadBanners();
  Bytes bytes = std::move(*download->first);
  auto bundle = co_await Bundle::FromBytesAsync(bytes);
  // The old bundle is already gone here, so the cached or embedded copy is loaded again to fill
  // the strip.
  if (!bundle) {
    ReportBundleError(GDE_Mode::Main, GDE_ErrorType::parse_error, bundleName);
    co_await LoadLocalBanners(cachePath, bundleName, end);
    co_return;
  }
  m_loadedBannersAssetBundle = std::move(bundle);
  AppData::BannersFileDate.Set(download->second);
  // The old copy goes first: should the new one not be written, no cache is left that the reset date disowns.
  std::error_code ignored;
  std::filesystem::remove(cachePath, ignored);
  // The banners are handed out before the file is written, so they do not wait for the disk.
  end(true);
  const bool written = co_await RunOnWorker([cachePath, bytes = std::move(bytes)] {
    try {
      WriteFileAtomically(cachePath, bytes);
      return true;
    } catch (const FileError&) {
      return false;
    }
  });
  // No cached file goes with the new date now, so the date goes back to the earliest one.
  if (!written) AppData::BannersFileDate.Set(DateTime::Min());
}

// LoadBanners calls this only with no bundle loaded. A cached file that does not open is deleted
// and its date reset, so that it is not tried at each start; the embedded copy then takes its
// place.
Task<> DataManager::LoadLocalBanners(std::string cachePath, std::string bundleName, Action<bool> onEnd) {
  if (std::filesystem::exists(cachePath)) {
    if (auto cached = co_await Bundle::FromFileAsync(cachePath)) {
      m_loadedBannersAssetBundle = std::move(cached);
      co_return onEnd(true);
    }
    AppData::BannersFileDate.Set(DateTime::Min());
    std::error_code ignored;
    std::filesystem::remove(cachePath, ignored);
  }
  const auto embedded = EmbeddedFiles::Source()->Read(bundleName);
  m_loadedBannersAssetBundle = embedded ? co_await Bundle::FromBytesAsync(*embedded) : nullptr;
  onEnd(true);
}

// With version 4 recorded, version 4 is fetched and handed to the callback; if the server has a
// newer file, that is fetched as version 5 and 5 is recorded. The callback is not called when the
// first fetch fails, but the server is still asked.
Task<> DataManager::DownloadMetaAssetBundle(std::string assetName, Action<std::shared_ptr<const Bundle>> callback) {
  const std::string path = std::string(ServerPaths::kMetaFolder) + assetName;
  const std::string url = ServerConnector::GetBestHost() + path;
  const int version = AppData::MetaBundleVersion.Get();
  CachedBundle fetched;
  try {
    fetched = co_await MetaBundles().Fetch(ContentLimits::RequestFor(HttpMethod::Get, url), assetName, version);
  } catch (const std::invalid_argument& error) {
    fetched.failure = CachedBundle::Failure::Download;
    Log::Error(std::string("The meta bundle's name is no file name: ") + error.what());
  }
  using enum CachedBundle::Failure;
  // Both cases replace the loaded bundle, with null if the file was no bundle. Other failures
  // leave m_loadedMetaGame as it was.
  if (fetched.failure == None || fetched.failure == NotABundle) {
    m_loadedMetaGame = nullptr;
    if (!fetched.bundle) {
      ReportBundleError(GDE_Mode::Meta, GDE_ErrorType::parse_error, url, "meta bundle not loaded");
    } else {
      m_loadedMetaGame = fetched.bundle;
      if (callback) callback(m_loadedMetaGame);
      // Ten kept versions stay; with the eleventh all of them are cleared.
      if (MetaBundles().Versions(assetName).size() > kMostBundleCaches) MetaBundles().Clear(assetName);
    }
  } else {
    ReportBundleError(GDE_Mode::Meta, GDE_ErrorType::parse_error, url,
                      std::string(fetched.failure == Write ? kUnableToWrite : "meta_bundle_error"));
  }

  const auto answer = std::make_shared<std::optional<std::pair<bool, DateTime>>>();
  m_serverConnector->IsMetaBundleUpdated(path, [answer](bool newer, DateTime date) { answer->emplace(newer, date); });
  co_await WaitUntil([answer] { return answer->has_value(); });
  const auto& update = *answer;
  if (!update->first) co_return;
  // For the next start. The server's date is kept only once its file is here, so that a failure is tried again.
  const CachedBundle next =
      co_await MetaBundles().Fetch(ContentLimits::RequestFor(HttpMethod::Get, url), assetName, version + 1);
  if (next.failure == None) {
    AppData::MetaBundleVersion.Set(version + 1);
    AppData::MetaBundleFileDate.Set(update->second);
  }
}

}  // namespace dotloom
