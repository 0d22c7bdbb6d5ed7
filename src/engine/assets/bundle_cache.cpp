/*
 * Keeps downloaded bundles on disk, one folder for each name and one numbered zip for each
 * version. A fetch first tries the stored file and goes to the network only when that does not
 * load; the download is then checked, written and older versions pruned on a worker. The version
 * numbers are read back from the file names, so there is no index to keep in step.
 */
#include "engine/assets/bundle_cache.h"

#include <algorithm>

#include "base/files.h"
#include "base/strings.h"
#include "engine/net/http.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;
using Failure = CachedBundle::Failure;

constexpr const char* kExtension = ".zip";

fs::path FileOf(const fs::path& folder, int version) { return folder / (std::to_string(version) + kExtension); }

std::vector<int> VersionsIn(const fs::path& folder) {
  std::vector<int> versions;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; entry != end; entry.increment(error)) {
    const auto version = ParseNumber<int>(entry->path().stem().string());
    if (version && entry->path().extension() == kExtension) versions.push_back(*version);
  }
  std::ranges::sort(versions);
  return versions;
}

CachedBundle Keep(ByteView zip, const fs::path& folder, int version) {
  const auto bundle = Bundle::FromBytes(zip);
  // Checking comes before writing, so bytes that do not load never replace a stored file.
  if (!bundle) return {nullptr, Failure::NotABundle};
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  try {
    WriteFileAtomically(FileOf(folder, version), zip);
  } catch (const FileError& error) {
    Log::Error(std::string("A bundle was not cached: ") + error.what());
    // The bundle is already in memory, so the caller gets it along with the failure.
    return {bundle, Failure::Write};
  }
  // The previous version stays, in case the game ends before the caller has stored the new number.
  const std::vector<int> versions = VersionsIn(folder);
  // With 3, 5 and 7 stored and 7 just written, 3 goes because 5 is also below 7, and the loop
  // stops at 7, leaving 5 and 7. Versions above the new one are not touched.
  for (size_t i = 1; i < versions.size() && versions[i] < version; ++i) {
    fs::remove(FileOf(folder, versions[i - 1]), ignored);
  }
  return {bundle};
}

Task<CachedBundle> LoadOrDownload(HttpRequest request, fs::path folder, int version, CancellationToken token) {
  if (auto kept = co_await Bundle::FromFileAsync(FileOf(folder, version), token)) co_return {std::move(kept)};
  HttpResponse response = co_await Http::Fetch(std::move(request), token);
  if (!response.Succeeded()) co_return {nullptr, Failure::Download};
  co_return co_await RunOnWorker([=, zip = std::move(response.body)] { return Keep(zip, folder, version); }, token);
}

}  // namespace

// This is no coroutine itself: a bad name throws at the call, before there is a task, and the
// reference to the name is not needed after it returns.
Task<CachedBundle> BundleCache::Fetch(HttpRequest request, const std::string& name, int version,
                                      CancellationToken token) const {
  return LoadOrDownload(std::move(request), FolderOf(name), version, std::move(token));
}

std::vector<int> BundleCache::Versions(const std::string& name) const { return VersionsIn(FolderOf(name)); }

void BundleCache::Clear(const std::string& name) const {
  std::error_code error;
  fs::remove_all(FolderOf(name), error);
  if (error) Log::Error("The cached bundle " + name + " was not deleted: " + error.message());
}

fs::path BundleCache::FolderOf(const std::string& name) const {
  if (!IsSafeFileName(name)) throw std::invalid_argument("A bundle's name must be a plain file name");
  return m_folder / name;
}

}  // namespace dotloom
