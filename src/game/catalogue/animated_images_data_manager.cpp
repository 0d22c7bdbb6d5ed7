/*
 * Answers a request for an animation from the disk cache if it can, and otherwise from the server,
 * decoding on a worker in both cases. GetFrames checks the id, tries LoadFromCache and falls back
 * on Download, which stores the file only once it has decoded. An empty list of frames stands for
 * failure throughout.
 */
#include "game/catalogue/animated_images_data_manager.h"

#include "base/files.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"

namespace dotloom {
namespace {

constexpr std::string_view kCacheFolder = "animated_images";
// A preview's animation; larger files are not decoded at all.
constexpr ImageLimits kGifLimits{.side = 2048, .frames = 500, .pixels = size_t{1} << 25};

// On a worker, so that the frame loop keeps running.
Task<std::vector<AnimationFrame>> Decode(Bytes gif) {
  co_return co_await RunOnWorker([gif = std::move(gif)] { return DecodeGif(gif, kGifLimits); });
}

}  // namespace

AnimatedImagesDataManager::AnimatedImagesDataManager(ServerConnector& serverConnector)
    : m_imagesDir(ServerPaths::kAnimatedImagesFolder),
      m_cacheDir((std::filesystem::path(AppPathsConfig::DownloadsPath()) / kCacheFolder).string()),
      m_serverConnector(serverConnector) {}

std::string AnimatedImagesDataManager::CachePath(const std::string& idImage) const {
  return (std::filesystem::path(m_cacheDir) / (idImage + ".gif")).string();
}

void AnimatedImagesDataManager::GetGifTextureWithId(const std::string& idImage,
                                                    Action<bool, std::vector<AnimationFrame>> handler) {
  Routine::Start(this, GetFrames(idImage, std::move(handler)));
}

Task<> AnimatedImagesDataManager::GetFrames(std::string idImage, Action<bool, std::vector<AnimationFrame>> handler) {
  // The id becomes part of a path on the disk and on the server, so it is checked before either is
  // built.
  if (!IsSafeFileName(idImage + ".gif")) {
    Log::Error(std::string(LogTag) + "An id that is no file name: " + idImage);
    if (handler) handler(false, {});
    co_return;
  }
  auto frames = co_await LoadFromCache(idImage);
  // A missing, unreadable, empty or undecodable copy all look the same here, and lead to a
  // download.
  if (!frames.empty()) {
    if (handler) handler(true, std::move(frames));
    co_return;
  }
  co_await Download(std::move(idImage), std::move(handler));
}

Task<std::vector<AnimationFrame>> AnimatedImagesDataManager::LoadFromCache(std::string idImage) {
  const std::string path = CachePath(idImage);
  auto bytes = std::filesystem::exists(path) ? TryReadFile(path) : std::nullopt;
  if (!bytes || bytes->empty()) co_return {};
  auto frames = co_await Decode(std::move(*bytes));
  // A copy that does not decode is removed, or it would be read and decoded in vain at each
  // request until a download replaced it.
  if (frames.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  co_return frames;
}

Task<> AnimatedImagesDataManager::Download(std::string idImage, Action<bool, std::vector<AnimationFrame>> handler) {
  // Lists ask for an animation at every binding of a cell: one that failed lately is not asked for again yet.
  const std::string serverFile = m_imagesDir + idImage + ".gif";
  if (!ContentRetries().MayTry(serverFile)) {
    // The refusal waits a frame, so that the handler does not run inside the call that asked.
    co_await NextFrame();
    if (handler) handler(false, {});
    co_return;
  }
  // The outer optional tells whether an answer has come, the inner one whether it brought bytes.
  // It is shared with the callbacks, so one that comes after this routine has ended still writes
  // to live memory.
  auto answer = std::make_shared<std::optional<std::optional<Bytes>>>();
  m_serverConnector.GetGif(
      serverFile, DateTime::Min(),
      [answer](bool received, std::optional<Bytes> bytes) {
        answer->emplace(received ? std::move(bytes) : std::nullopt);
      },
      [answer] {
        Log::Error("Actual result gif");
        answer->emplace(std::nullopt);  // Nothing else would end the wait.
      });
  co_await WaitUntil([answer] { return answer->has_value(); });
  auto& bytes = **answer;
  if (!bytes) {
    Log::Info(std::string(LogTag) + " Image with " + idImage + " doesn't contains gif");
    // A failure while the device is offline says nothing about the file, and does not delay its
    // next try.
    if (InternetReachabilityController::IsAvailable()) ContentRetries().Failed(serverFile);
    if (handler) handler(false, {});
    co_return;
  }
  Log::Info(std::string(LogTag) + " Loaded gif with image id " + idImage);
  // Decodes a copy, because the original bytes are still to be written to the cache.
  auto frames = co_await Decode(*bytes);
  if (!frames.empty()) {
    const std::string path = CachePath(idImage);
    Log::Info(std::string(LogTag) + idImage + " cached at " + path);
    try {
      std::filesystem::create_directories(m_cacheDir);
      WriteFileAtomically(path, *bytes);
    } catch (const std::exception& error) {
      // A failed write costs only the cached copy; the frames are still handed over below.
      Log::Error(std::string(LogTag) + "The GIF could not be cached: " + error.what());
    }
  }
  // Noted before the frames are moved into the handler.
  const bool decoded = !frames.empty();
  if (decoded) {
    ContentRetries().Succeeded(serverFile);
  } else {
    ContentFailureLog::Report(serverFile, "decode", "the animation does not decode, or is larger than a preview's");
    ContentRetries().Failed(serverFile);
  }
  if (handler) handler(decoded, std::move(frames));
}

}  // namespace dotloom
