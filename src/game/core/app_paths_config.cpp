#include "game/core/app_paths_config.h"

#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/embedded_files.h"
#include "engine/net/network.h"
#include "engine/platform/application.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/app_data/app_data.h"

namespace dotloom::AppPathsConfig {
namespace {

namespace fs = std::filesystem;

constexpr char kSaves[] = "/Saves/", kPhotos[] = "/Photos/", kSavedImages[] = "/SavedImages/",
               kDownloads[] = "/StreamingAssets/";

std::optional<std::string> g_host;  // The content host that the server named in this run.
// Recursive, because a log hook that hears of a failure in a folder's preparation may ask where its file is.
std::recursive_mutex& PrepareMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}
std::string g_prepared;  // The data folder whose folders are made.
std::string g_swept;     // The data folder that the program swept as it started, until its folders are made.

std::string WithoutEndSlash(std::string folder) {
  if (folder.ends_with('/')) folder.pop_back();
  return folder;
}

// A reset world starts as a new run does, with no host named yet.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { g_host.reset(); });

}  // namespace

std::string GetPersistantPath() {
  const std::string root = WithoutEndSlash(Application::DataFolder());
  if (root.empty()) throw std::logic_error("No data folder is configured");

  const std::scoped_lock lock(PrepareMutex());
  if (g_prepared == root) return root;
  const bool swept = std::exchange(g_swept, {}) == root;
  for (const char* folder : {kSaves, kPhotos, kSavedImages, kDownloads}) {
    fs::create_directories(root + folder);
    if (!swept) RemoveUnfinishedWrites(root + folder);
  }
  g_prepared = root;
  ClearCache();
  return root;
}

void SweptAtStart(const std::string& dataFolder) {
  const std::scoped_lock lock(PrepareMutex());
  const std::string root = WithoutEndSlash(dataFolder);
  if (g_prepared != root) g_swept = root;
}

std::string SavesPath() { return GetPersistantPath() + kSaves; }
std::string PhotosPath() { return GetPersistantPath() + kPhotos; }
std::string SavedImagesPath() { return GetPersistantPath() + kSavedImages; }
std::string DownloadsPath() { return GetPersistantPath() + kDownloads; }
std::string ImageCountersPath() { return SavesPath() + "newImageCounters.bin"; }
std::string StreamingAssetsPath() { return EmbeddedFiles::Root() / ""; }

void ClearCache() {
  const fs::path cache = Application::CacheFolder();
  try {
    // A link could lead to a folder that is not the game's own.
    if (!fs::is_directory(fs::symlink_status(cache))) return;
    for (const auto& entry : fs::directory_iterator(cache)) {
      if (!entry.is_directory()) fs::remove(entry);
    }
  } catch (const fs::filesystem_error& error) {
    Log::Error(error.what());
  }
}

std::string DefaultHost() { return Network::DefaultContentHost(); }

const std::optional<std::string>& Host() { return g_host; }

void SetHost(std::string host) {
  AppData::PrevHost.Set(WithoutCredentials(host));  // Nothing reads it back: the password is not kept for it.
  g_host = std::move(host);
}

}  // namespace dotloom::AppPathsConfig
