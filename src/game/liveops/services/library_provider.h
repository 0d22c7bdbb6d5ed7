// An event's own picture list, fetched when the server has a newer one and kept as a catalogue file in the event's
// folder; and the loading of one event picture's texture.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/json.h"
#include "game/liveops/services/services_container.h"

namespace dotloom {

class ImageInfo;
class ImagesInfo;
class IServerInteractionService;
class Texture;

class ILibraryProvider : public IService {
 public:
  // `onDateNeedUpdate` runs once the fresh copy has been written.
  virtual Task<std::shared_ptr<ImagesInfo>> GetServerOrLocalLibraryAsync(std::string serverPath, std::string localPath,
                                                                         DateTime localDate,
                                                                         std::function<void()> onDateNeedUpdate,
                                                                         CancellationToken token = {}) = 0;
  virtual Task<std::shared_ptr<ImagesInfo>> LoadDownloadedLibraryAsync(std::string filePath,
                                                                       CancellationToken token = {}) = 0;
};

class LibraryProvider : public ILibraryProvider {
 public:
  explicit LibraryProvider(std::shared_ptr<IServerInteractionService> serverInteractionService)
      : serverInteractionService(std::move(serverInteractionService)) {}

  Task<std::shared_ptr<ImagesInfo>> GetServerOrLocalLibraryAsync(std::string serverPath, std::string localPath,
                                                                 DateTime localDate,
                                                                 std::function<void()> onDateNeedUpdate,
                                                                 CancellationToken token = {}) override;
  Task<std::shared_ptr<ImagesInfo>> LoadDownloadedLibraryAsync(std::string filePath,
                                                               CancellationToken token = {}) override;

  // None for text that is no list or an empty list. A picture whose id could not name a file is left out.
  static std::shared_ptr<ImagesInfo> Deserialize(std::string_view jsonText);

 private:
  Task<std::optional<std::string>> LoadFromServerAsync(std::string filePath, DateTime date, CancellationToken token);
  // Answers whether the catalogue was written; the date moves on only then.
  Task<bool> SaveLocalAsync(std::shared_ptr<ImagesInfo> imagesInfo, std::string path, std::function<void()> onComplete,
                            CancellationToken token);

  std::shared_ptr<IServerInteractionService> serverInteractionService;
};

class IImageProvider : public IService {
 public:
  static constexpr float kLoadTimeLimit = 10;

  // None when the picture did not load within the time limit.
  virtual Task<std::shared_ptr<Texture>> LoadImageAssetAsync(std::shared_ptr<ImageInfo> imageInfo,
                                                             CancellationToken token = {}) = 0;
  virtual Task<std::shared_ptr<Texture>> LoadImageAssetAsync(std::string imageId, CancellationToken token = {}) = 0;
  // Fetches the picture into the cache only.
  virtual void ReloadImage(const std::shared_ptr<ImageInfo>& imageInfo) = 0;
};

class ImageProvider : public IImageProvider {
 public:
  Task<std::shared_ptr<Texture>> LoadImageAssetAsync(std::shared_ptr<ImageInfo> imageInfo,
                                                     CancellationToken token = {}) override;
  Task<std::shared_ptr<Texture>> LoadImageAssetAsync(std::string imageId, CancellationToken token = {}) override;
  void ReloadImage(const std::shared_ptr<ImageInfo>& imageInfo) override;
};

}  // namespace dotloom
