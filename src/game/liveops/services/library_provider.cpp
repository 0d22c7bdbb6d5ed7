/*
 * Gets an event's picture list from the server or from disk, and loads the textures of single
 * pictures. The list is asked for with the local copy's date; no answer leads to the copy, and an
 * unusable copy leads to a second request with the minimum date. Fresh text is parsed, filtered by
 * picture id and written to disk before it is returned, and the caller's date callback runs only
 * after a successful write. Texture loading wraps the data manager's callback in a wait, so that
 * it can be awaited and cancelled.
 */
#include "game/liveops/services/library_provider.h"

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/log.h"
#include "engine/tasks/waits.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/server_connector.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/services/data_service.h"
#include "game/liveops/services/local_data_provider.h"

namespace dotloom {
namespace {

// Picture ids name files, and an event's saves are deleted by them, so a stored list is checked as a fresh one is.
std::shared_ptr<ImagesInfo> WithSafeIds(std::shared_ptr<ImagesInfo> library) {
  if (!library) return nullptr;
  // One bad id refuses the whole stored list, and GetServerOrLocalLibraryAsync then asks the
  // server for it anew. Deserialize is milder with fresh text and drops just the entry.
  for (const auto& picture : library->GetAllImages()) {
    if (!picture || !IsSafeFileName(picture->Id)) return nullptr;
  }
  return library;
}

}  // namespace

Task<std::shared_ptr<ImagesInfo>> LibraryProvider::GetServerOrLocalLibraryAsync(std::string serverPath,
                                                                                std::string localPath,
                                                                                DateTime localDate,
                                                                                std::function<void()> onDateNeedUpdate,
                                                                                CancellationToken token) {
  // A date without its file would make the server hold back a list that isn't on the device, so
  // the first request then asks for any age.
  if (!ILocalDataProvider::FileExists(localPath)) localDate = DateTime::Min();
  std::optional<std::string> text = co_await LoadFromServerAsync(serverPath, localDate, token);
  if (!text) {
    // No text means nothing newer or no answer at all; both are met with the local copy, so an
    // event's pictures stay available without the server.
    if (auto library = co_await LoadDownloadedLibraryAsync(localPath, token)) co_return library;
    // The copy is missing or unusable, so the date that belonged to it no longer counts.
    text = co_await LoadFromServerAsync(serverPath, DateTime::Min(), token);
    if (!text) co_return nullptr;
  }
  auto library = Deserialize(*text);
  if (!library) {
    ContentFailureLog::Report(serverPath, "library", "the event's pictures are no list, or one of them is bad");
    co_return nullptr;
  }
  // A false answer comes from an exception in the write or in the date callback, and the parsed
  // list is then not handed out.
  if (!co_await SaveLocalAsync(library, std::move(localPath), std::move(onDateNeedUpdate), std::move(token))) {
    co_return nullptr;
  }
  co_return library;
}

Task<std::shared_ptr<ImagesInfo>> LibraryProvider::LoadDownloadedLibraryAsync(std::string filePath,
                                                                              CancellationToken token) {
  // A missing file is answered here and doesn't reach the serializer.
  if (!ILocalDataProvider::FileExists(filePath)) co_return nullptr;
  co_return WithSafeIds(co_await Serializer::LoadFromFileAsync<ImagesInfo>(std::move(filePath), std::move(token)));
}

Task<std::optional<std::string>> LibraryProvider::LoadFromServerAsync(std::string filePath, DateTime date,
                                                                      CancellationToken token) {
  TextReceiveContainer received = co_await serverInteractionService->GetText(std::move(filePath), date, token);
  // Empty text is made the same as no data, so the caller has one case to test before it turns to
  // the disk.
  if (!received.Data || received.Data->empty()) co_return std::nullopt;
  co_return std::move(received.Data);
}

Task<bool> LibraryProvider::SaveLocalAsync(std::shared_ptr<ImagesInfo> imagesInfo, std::string path,
                                           std::function<void()> onComplete, CancellationToken token) {
  try {
    // The date moves on only once the copy is written: with the date of a list that is not on the device, an older
    // copy left there would be read back as if it were that list, until the server changed it again.
    const bool saved = co_await Serializer::SaveToFileAsync(std::move(path), *imagesInfo, std::move(token));
    if (saved && onComplete) onComplete();
    co_return true;
  } catch (const OperationCanceled&) {
    // This has to stand before the general handler, which would turn a cancellation into an
    // ordinary failed save.
    throw;
  } catch (...) {
    co_return false;
  }
}

std::shared_ptr<ImagesInfo> LibraryProvider::Deserialize(std::string_view jsonText) {
  const auto json = TryParseJson(jsonText);
  // An empty array is refused like text that is no list, so it can't replace a stored copy.
  if (!json || !json->is_array() || json->empty()) return nullptr;
  try {
    // An entry that is no object, or a picture whose id could not name a file, is left out alone, as the main
    // catalogue leaves it out; the rest of the list stands.
    Json objects = Json::array();
    // Filtering comes before the conversion, so one stray number or string doesn't reach the
    // converter with the real entries.
    for (const Json& entry : *json) {
      if (entry.is_object()) objects.push_back(entry);
    }
    const auto parsed = ServerConnector::OnLibraryNeedToUpdate(objects);
    if (!parsed) return nullptr;
    auto library = std::make_shared<ImagesInfo>(parsed->GetAllImages().size());
    for (const auto& picture : parsed->GetAllImages()) {
      // The list is rebuilt from the pictures that pass. Of five entries, one a plain number and
      // one with an unusable id, three remain.
      if (picture && IsSafeFileName(picture->Id)) library->Add(picture);
    }
    // With no picture left the result is null, which the caller reports as a bad library and
    // doesn't save.
    if (library->GetAllImages().empty()) return nullptr;
    library->Version = 0;
    return library;
  } catch (const std::exception& error) {
    // An exception from the conversion ends here; the caller sees the same null as for a bad list.
    Log::Error(std::string("The event library cannot be read: ") + error.what());
    return nullptr;
  }
}

Task<std::shared_ptr<Texture>> ImageProvider::LoadImageAssetAsync(std::shared_ptr<ImageInfo> imageInfo,
                                                                  CancellationToken token) {
  struct Loaded {
    bool done = false;
    std::shared_ptr<Texture> texture;
  };
  // Held by the callback too, because the load can finish after a cancelled wait has ended this
  // coroutine.
  auto loaded = std::make_shared<Loaded>();
  DataManager::Instance().GetImageAsset(
      imageInfo,
      [loaded](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        // The success flag and the error text are ignored: a failed load shows as a null texture.
        // The texture is stored before `done`, which lets the waiter read it.
        loaded->texture = std::move(texture);
        loaded->done = true;
      },
      kLoadTimeLimit);
  // The wait has no time limit of its own. It relies on the data manager to call back, with the
  // limit passed above, or on the token.
  co_await WaitUntil([loaded] { return loaded->done; }, std::move(token));
  co_return loaded->texture;
}

Task<std::shared_ptr<Texture>> ImageProvider::LoadImageAssetAsync(std::string imageId, CancellationToken token) {
  auto picture = std::make_shared<ImageInfo>();
  // Only the id is filled in, so the load has nothing else about the picture to go by.
  picture->Id = std::move(imageId);
  co_return co_await LoadImageAssetAsync(std::move(picture), std::move(token));
}

void ImageProvider::ReloadImage(const std::shared_ptr<ImageInfo>& imageInfo) {
  // The callback does nothing with the texture; the call is made for what the data manager does
  // while loading.
  DataManager::Instance().GetImageAsset(
      imageInfo, [](bool, std::optional<std::string>, std::shared_ptr<Texture>) {}, kLoadTimeLimit);
}

}  // namespace dotloom
