// Fetches an event's content bundles when the server has a newer file, keeps a copy in the event's folder, falls
// back to it, repairs a damaged copy, and for the banner bundle keeps retrying on a back-off schedule.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "engine/assets/bundle.h"
#include "game/liveops/services/services_container.h"

namespace dotloom {

class ILocalDataProvider;
class IServerInteractionService;

using BundlePtr = std::shared_ptr<const Bundle>;

class IAssetBundlesProvider : public IService {
 public:
  // `onDateNeedUpdate` runs once a fresh copy has been stored.
  virtual Task<BundlePtr> GetServerOrLocalAssetBundleAsync(std::string serverPath, std::string localPath,
                                                           DateTime localDate, std::function<void()> onDateNeedUpdate,
                                                           CancellationToken token = {}) = 0;
  // `onTryFailed` runs before each wait and once more at the final failure.
  virtual Task<BundlePtr> GetServerOrLocalAssetBundleWithRetryPolicyAsync(std::string serverPath, std::string localPath,
                                                                          DateTime localDate,
                                                                          std::function<void()> onDateNeedUpdate,
                                                                          std::function<void()> onTryFailed,
                                                                          CancellationToken token = {}) = 0;
  virtual Task<BundlePtr> GetDownloadedAssetBundleAsync(std::string filePath, CancellationToken token = {}) = 0;
  virtual BundlePtr GetDownloadedAssetBundle(const std::string& filePath) = 0;
};

class AssetBundlesProvider : public IAssetBundlesProvider {
 public:
  static constexpr std::array<float, 4> retryTimes{60, 120, 240, 300};

  AssetBundlesProvider(std::shared_ptr<ILocalDataProvider> localDataProvider,
                       std::shared_ptr<IServerInteractionService> serverInteractionService)
      : localDataProvider(std::move(localDataProvider)),
        serverInteractionService(std::move(serverInteractionService)) {}

  Task<BundlePtr> GetServerOrLocalAssetBundleAsync(std::string serverPath, std::string localPath, DateTime localDate,
                                                   std::function<void()> onDateNeedUpdate,
                                                   CancellationToken token = {}) override;
  Task<BundlePtr> GetServerOrLocalAssetBundleWithRetryPolicyAsync(std::string serverPath, std::string localPath,
                                                                  DateTime localDate,
                                                                  std::function<void()> onDateNeedUpdate,
                                                                  std::function<void()> onTryFailed,
                                                                  CancellationToken token = {}) override;
  Task<BundlePtr> GetDownloadedAssetBundleAsync(std::string filePath, CancellationToken token = {}) override;
  BundlePtr GetDownloadedAssetBundle(const std::string& filePath) override;

  // Whether the internet is reachable; the reachability watch answers it unless a test stands in.
  static inline std::function<bool()> IsInternetAvailable;

 private:
  Task<std::optional<Bytes>> LoadAssetBundleFromServerAsync(std::string filePath, DateTime date,
                                                            CancellationToken token);
  // Loads the bytes while storing them; the copy replaces the stored one only once it has loaded.
  Task<BundlePtr> LoadAndSave(Bytes bytes, std::string localPath, std::function<void()> onComplete,
                              CancellationToken token);
  Task<bool> SaveBundleAsync(Bytes bytes, std::string path, std::function<void()> onComplete, CancellationToken token);

  std::shared_ptr<ILocalDataProvider> localDataProvider;
  std::shared_ptr<IServerInteractionService> serverInteractionService;
};

}  // namespace dotloom
