// The recovery's downloads: a file from the content hosts checked against its cached copy by date, the plain HEAD
// and GET requests under a time limit, the additional library, the picture and model files of rebuilt works (into
// the catalogue's own cache, in its forms), and the clearing of the recovery's folders.
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/net/http.h"
#include "engine/net/network.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "game/catalogue/content_limits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/server_connector.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"

namespace dotloom {
namespace {

using Manager = SavesRecoveryFromServerManager;
namespace fs = std::filesystem;

constexpr char kPictureSuffix[] = ".ast";
constexpr char kModelSuffix[] = ".asd";
constexpr char kPartialSuffix[] = ".download";  // A refresh in flight, which replaces the cached copy only whole.
constexpr int kNarrowestPicture = 9;            // Anything narrower is a broken file, not a picture.
constexpr ImageLimits kPictureLimits{.side = 2048, .frames = 1, .pixels = size_t{2048} * 2048};

// Failed requests as the recovery tells them apart: a time limit, no connection, anything else.
[[noreturn]] void ThrowFailure(const HttpResponse& response, const std::string& url) {
  switch (response.result) {
    case HttpResult::TimedOut: throw RecoveryTimedOutException();
    case HttpResult::ConnectionFailed:
      if (!Network::IsReachable()) throw RecoveryNoInternetException();
      break;
    default: break;
  }
  const std::string status = response.status ? " (" + std::to_string(response.status) + ")" : "";
  throw std::runtime_error(url + status + ": " + (response.error.empty() ? "request failed" : response.error));
}

HttpRequest RequestOf(HttpMethod method, std::string url, int timeout) {
  return ContentLimits::RequestFor(method, std::move(url), static_cast<float>(timeout));
}

// File times hold the server's Last-Modified, in UTC, so that an unchanged file is not fetched again.
DateTime FileTime(const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  if (error) return DateTime::Min();
  const auto system = std::chrono::file_clock::to_sys(time);
  return DateTime::FromUnixSeconds(std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

void SetFileTime(const fs::path& path, DateTime time) {
  const std::chrono::sys_seconds system{std::chrono::seconds(time.ToUnixSeconds())};
  fs::last_write_time(path, std::chrono::file_clock::from_sys(system));
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::string Joined(const std::string& host, const std::string& relativeUrl) {
  if (host.ends_with('/') && relativeUrl.starts_with('/')) return host + relativeUrl.substr(1);
  return host + relativeUrl;
}

// The host list's mirrors when it answers within the wait, else the current host alone.
Task<std::vector<std::string>> HostsToTry() {
  auto hosts = std::make_shared<std::optional<std::shared_ptr<ApiUrlInfo>>>();
  DataManager::Instance().GetHosts([hosts](std::shared_ptr<ApiUrlInfo> list) { hosts->emplace(std::move(list)); });
  for (float waited = 0; !*hosts && waited < Manager::kHostListWaitSeconds; waited += Time::UnscaledDelta()) {
    co_await NextFrame();
  }
  std::vector<std::string> list;
  if (*hosts && **hosts) {
    for (const std::string& host : (**hosts)->DataUrls) {
      if (ServerConnector::IsHostOfTheStartedKind(host)) list.push_back(host);
    }
  }
  if (list.empty()) {
    const auto& current = AppPathsConfig::Host();
    list.push_back(current && !current->empty() ? *current : AppPathsConfig::DefaultHost());
  }
  co_return list;
}

std::shared_ptr<Texture> DecodePicture(ByteView png, bool is3D) {
  const auto bitmap = DecodeImage(png, kPictureLimits);
  if (!bitmap || bitmap->width < kNarrowestPicture) return nullptr;
  auto texture = Texture::FromBitmap(*bitmap);
  texture->SetFilter(is3D ? TextureFilter::Bilinear : TextureFilter::Point);
  return texture;
}

bool IsUsable(const ImageInfo& picture) {
  if (IsSafeFileName(picture.Id)) return true;
  Log::Error("The recovery skips a picture whose id is no file name: " + picture.Id);
  return false;
}

}  // namespace

Task<DateTime> Manager::GetLastModifiedTime(std::string url, int timeout) {
  const HttpResponse response = co_await Http::Fetch(RequestOf(HttpMethod::Head, url, timeout));
  if (!response.Succeeded()) ThrowFailure(response, url);
  const auto header = response.Header(ServerConnector::LAST_MODIFIED_KEY);
  if (!header) co_return DateTime::Min();
  co_return DateTime::Parse(*header).value_or(Clock::Now());  // Local, as a parsed date is.
}

Task<> Manager::DownloadFile(std::string url, std::string filePath, int timeout) {
  HttpRequest request = RequestOf(HttpMethod::Get, url, timeout);
  request.toFile = filePath;
  const HttpResponse response = co_await Http::Fetch(std::move(request));
  if (response.Succeeded()) co_return;
  RemoveQuietly(filePath);
  ThrowFailure(response, url);
}

Task<Manager::FetchResult> Manager::FetchFileFromHosts(std::optional<std::string> relativeUrl,
                                                       std::optional<std::string> cacheFilePath, int timeout) {
  if (!cacheFilePath) throw std::invalid_argument("cacheFilePath: the argument is missing");
  if (cacheFilePath->empty()) throw std::invalid_argument("cacheFilePath: Path can't be empty");
  const fs::path cache = *cacheFilePath;
  const std::string partial = *cacheFilePath + kPartialSuffix;
  const std::vector<std::string> hosts = co_await HostsToTry();
  const DateTime cached = fs::exists(cache) ? FileTime(cache) : DateTime::Min();

  std::exception_ptr lastHostError;
  for (const std::string& host : hosts) {
    const std::string url = Joined(host, relativeUrl.value_or(""));
    DateTime serverTime;
    try {
      serverTime = co_await GetLastModifiedTime(url, timeout);
    } catch (...) {
      lastHostError = std::current_exception();
      continue;
    }
    // The server's date comes as local time and the copy's as UTC; they are compared as UTC, since a reading of
    // either zone would be off by the offset, fetching an unchanged file again or hiding a newer one.
    if (serverTime == DateTime::Min() || serverTime.ToUtc() <= cached) continue;  // A host that gives no date too.
    try {
      fs::create_directories(cache.parent_path());
      co_await DownloadFile(url, partial, timeout);
      SetFileTime(partial, serverTime);
      fs::rename(partial, cache);
      co_return FetchResult{true, lastHostError};
    } catch (...) {
      lastHostError = std::current_exception();
      RemoveQuietly(partial);  // The cached copy stays as it was.
    }
  }
  if (fs::exists(cache)) co_return FetchResult{false, lastHostError};
  if (lastHostError) std::rethrow_exception(lastHostError);
  throw std::runtime_error("File not found, but no errors occurred");
}

Task<std::pair<std::exception_ptr, std::string>> Manager::FetchAdditionalLibrary() {
  AssertInternetConnection();
  const std::string path = AdditionalLibraryCacheDir() + "/" + fs::path(AdditionalLibRelativeUrl).filename().string();
  try {
    const FetchResult result = co_await FetchFileFromHosts(AdditionalLibRelativeUrl, path, Timeout);
    co_return std::pair(result.lastHostError, path);
  } catch (const SavesRecoveryFromServerManagerException&) {
    throw;
  } catch (...) {
    throw SavesRecoveryFromServerManagerException("Additional library not downloaded and cache not found",
                                                  std::current_exception());
  }
}

Task<std::shared_ptr<Texture>> Manager::FetchImage(std::shared_ptr<ImageInfo> imageInfo, int timeout) {
  if (!imageInfo || !IsUsable(*imageInfo)) co_return nullptr;
  const std::string cache = AppPathsConfig::DownloadsPath() + imageInfo->Id + kPictureSuffix;
  SavesInOrder::WaitFor(cache);  // A shipped copy on its way lands first, not over what comes down.
  const FetchResult fetched = co_await FetchFileFromHosts(imageInfo->Url(), cache, timeout);

  Bytes png;
  if (fetched.downloaded) {
    // The server sent the raw PNG; the cache keeps the catalogue's form of it, dated as the server dated it.
    png = ReadFile(cache);
    const DateTime serverTime = FileTime(cache);
    RemoveQuietly(cache);
    co_await Serializer::SaveToFileAsync(cache, CashImage(png));
    if (fs::exists(cache)) SetFileTime(cache, serverTime);
  } else {
    const auto record = Serializer::LoadFromFile<CashImage>(cache);
    if (!record || record->Bytes.empty()) {
      RemoveQuietly(cache);
      co_return nullptr;
    }
    png = record->Bytes;
  }
  auto texture = DecodePicture(png, imageInfo->Is3D);
  if (!texture) RemoveQuietly(cache);  // So that the next attempt downloads it again.
  co_return texture;
}

Task<std::shared_ptr<CustomVox>> Manager::Fetch3DImage(std::shared_ptr<ImageInfo> imageInfo, int timeout) {
  if (!imageInfo || !IsUsable(*imageInfo)) co_return nullptr;
  std::string url = imageInfo->Url().value_or("");
  if (url.ends_with(".png")) url.replace(url.size() - 4, 4, ".3d");
  const std::string model = AppPathsConfig::DownloadsPath() + imageInfo->Id + kModelSuffix;
  const std::string text = model + ".tmp";
  SavesInOrder::WaitFor(model);
  co_await FetchFileFromHosts(url, text, timeout);

  const Json tree = ParseJson(CryptoScript::Crypt(ReadFile(text)));
  const Json* data = JsonParser::GetObjectFromJson("data", tree);
  if (!data || !data->is_object()) co_return nullptr;
  auto record = std::make_shared<CustomVox>(*data);
  co_await Serializer::SaveToFileAsync(model, *record);
  RemoveQuietly(text);
  co_return record;
}

bool Manager::ClearDownloadCache(CacheClearMode mode) {
  const int flags = static_cast<int>(mode);
  const bool allFiles = flags & static_cast<int>(CacheClearMode::AllRecoveryFiles);
  const bool lastFile = !allFiles && (flags & static_cast<int>(CacheClearMode::RecoveryFile));
  const bool library = flags & static_cast<int>(CacheClearMode::AdditionalLibrary);
  std::error_code error;
  bool deleted = false;
  if (allFiles && fs::exists(RecoveryFileCacheDir(), error)) {
    deleted |= fs::remove_all(RecoveryFileCacheDir(), error) > 0;
  } else if (lastFile) {
    const std::string last = LastUsedFile();
    if (!last.empty() && IsSafeFileName(last)) deleted |= fs::remove(RecoveryFileCacheDir() + "/" + last, error);
  }
  if (library && fs::exists(AdditionalLibraryCacheDir(), error)) {
    deleted |= fs::remove_all(AdditionalLibraryCacheDir(), error) > 0;
  }
  const std::string base = CacheDirBase();
  if (fs::is_directory(base, error)) {
    bool holdsFile = false;
    for (const auto& entry : fs::recursive_directory_iterator(base, error)) {
      if (!entry.is_directory(error)) holdsFile = true;
    }
    if (!holdsFile) fs::remove_all(base, error);
  }
  return deleted;
}

}  // namespace dotloom
