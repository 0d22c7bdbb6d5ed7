/*
 * Asks the server for a bundle newer than a given date, loads what arrives, and only then writes
 * it over the stored copy. When nothing arrives, the stored copy serves; one that does not load is
 * deleted and requested anew. The retry variant runs that whole path once, then repeats just the
 * server request after the waits in retryTimes. The caller's date callback runs only after a
 * successful save, so the date never gets ahead of the file.
 */
#include "game/liveops/services/asset_bundles_provider.h"

#include "engine/scene/time.h"
#include "game/core/internet_reachability_controller.h"
#include "game/liveops/services/data_service.h"
#include "game/liveops/services/local_data_provider.h"

namespace dotloom {
namespace {

bool InternetAvailable() {
  return AssetBundlesProvider::IsInternetAvailable ? AssetBundlesProvider::IsInternetAvailable()
                                                   : InternetReachabilityController::IsAvailable();
}

}  // namespace

Task<BundlePtr> AssetBundlesProvider::GetServerOrLocalAssetBundleAsync(std::string serverPath, std::string localPath,
                                                                       DateTime localDate,
                                                                       std::function<void()> onDateNeedUpdate,
                                                                       CancellationToken token) {
  // A date without its file would ask only for something newer than a copy that is not there; the
  // minimum date asks for the bundle whatever its age.
  if (!ILocalDataProvider::FileExists(localPath)) localDate = DateTime::Min();
  std::optional<Bytes> bytes = co_await LoadAssetBundleFromServerAsync(serverPath, localDate, token);
  if (!bytes) {
    if (ILocalDataProvider::FileExists(localPath)) {
      if (BundlePtr local = co_await GetDownloadedAssetBundleAsync(localPath, token)) co_return local;
      // The copy is damaged: it goes, and the bundle is fetched whole.
      localDataProvider->CheckAndDeleteFile(localPath);
    }
    // Reached after a damaged copy and also when there was no copy at all; then it is simply a
    // second attempt.
    bytes = co_await LoadAssetBundleFromServerAsync(serverPath, DateTime::Min(), token);
    if (!bytes) co_return nullptr;
  }
  co_return co_await LoadAndSave(*std::move(bytes), std::move(localPath), std::move(onDateNeedUpdate),
                                 std::move(token));
}

Task<BundlePtr> AssetBundlesProvider::GetServerOrLocalAssetBundleWithRetryPolicyAsync(
    std::string serverPath, std::string localPath, DateTime localDate, std::function<void()> onDateNeedUpdate,
    std::function<void()> onTryFailed, CancellationToken token) {
  if (BundlePtr bundle =
          co_await GetServerOrLocalAssetBundleAsync(serverPath, localPath, localDate, onDateNeedUpdate, token)) {
    co_return bundle;
  }
  // The attempt above may have deleted a damaged copy, so the file is checked again before the
  // date is reused.
  if (!ILocalDataProvider::FileExists(localPath)) localDate = DateTime::Min();
  size_t retry = 0;
  // With a steady connection this makes four retries, after 60, 120, 240 and 300 seconds. Retries
  // brought on by a returning connection come on top of these.
  while (retry < retryTimes.size()) {
    if (onTryFailed) onTryFailed();
    // The internet coming back cuts the wait short, and a retry made so does not use up its wait.
    bool sameWaitRetry = false;
    float timer = retryTimes[retry];
    // Only a change from offline to online cuts the wait. If the connection returns 20 seconds
    // into the first wait, the retry runs at once, and should it fail, the next wait is 60 seconds
    // again.
    bool wasAvailable = InternetAvailable();
    while (timer > 0) {
      co_await NextFrame(token);
      timer -= Time::Delta();
      const bool available = InternetAvailable();
      if (!wasAvailable && available) {
        sameWaitRetry = true;
        break;
      }
      wasAvailable = available;
    }
    if (!sameWaitRetry) ++retry;
    // A download ends the retries, whether it loads or not.
    if (std::optional<Bytes> bytes = co_await LoadAssetBundleFromServerAsync(serverPath, localDate, token)) {
      co_return co_await LoadAndSave(*std::move(bytes), localPath, onDateNeedUpdate, token);
    }
  }
  if (onTryFailed) onTryFailed();
  co_return nullptr;
}

Task<BundlePtr> AssetBundlesProvider::GetDownloadedAssetBundleAsync(std::string filePath, CancellationToken token) {
  if (!ILocalDataProvider::FileExists(filePath)) co_return nullptr;
  co_return co_await Bundle::FromFileAsync(std::move(filePath), std::move(token));
}

BundlePtr AssetBundlesProvider::GetDownloadedAssetBundle(const std::string& filePath) {
  return ILocalDataProvider::FileExists(filePath) ? Bundle::FromFile(filePath) : nullptr;
}

Task<std::optional<Bytes>> AssetBundlesProvider::LoadAssetBundleFromServerAsync(std::string filePath, DateTime date,
                                                                                CancellationToken token) {
  BytesReceiveContainer received = co_await serverInteractionService->GetBytes(std::move(filePath), date, token);
  // Missing and empty data both count as nothing received, so the callers need a single test
  // before they turn to the stored copy.
  if (!received.Data || received.Data->empty()) co_return std::nullopt;
  co_return std::move(received.Data);
}

Task<BundlePtr> AssetBundlesProvider::LoadAndSave(Bytes bytes, std::string localPath, std::function<void()> onComplete,
                                                  CancellationToken token) {
  BundlePtr bundle = co_await Bundle::FromBytesAsync(bytes, token);
  // A download that does not load must not take the place of a copy that does.
  if (!bundle) co_return nullptr;
  // The bytes are moved away only here, after loading has finished with them. A failed save still
  // returns the loaded bundle; the date callback is skipped, so the caller's date stays with the
  // older copy.
  co_await SaveBundleAsync(std::move(bytes), std::move(localPath), std::move(onComplete), std::move(token));
  co_return bundle;
}

Task<bool> AssetBundlesProvider::SaveBundleAsync(Bytes bytes, std::string path, std::function<void()> onComplete,
                                                 CancellationToken token) {
  const bool saved = co_await localDataProvider->SaveFileAsync(std::move(path), std::move(bytes), std::move(token));
  if (saved && onComplete) onComplete();
  co_return saved;
}

}  // namespace dotloom
