// The manager's copies of the catalogue on this device: the downloaded cache, the embedded one, the built-in list.
#include <atomic>

#include "base/clock.h"
#include "base/log.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/catalogue_cache.h"
#include "game/catalogue/records/local_images.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"

namespace dotloom {
namespace {

// Writes the loaded catalogue to one cache file in the downloads folder, and answers lookups of
// the catalogue and of text files from that folder before the embedded files. Reads of a
// downloaded file first wait on SavesInOrder for its path, so a write still queued there is not
// missed. The catalogue in m_imagesInfo is only read here: what a search finds goes to the
// caller's callback.
std::string CachePath() { return AppPathsConfig::DownloadsPath() + AppPathsConfig::kImagesFormatableFile; }

// Atomic because the posted write sets it while SaveImagesInfoInOrder, on its caller's thread,
// reads and clears it.
std::atomic<bool> g_cacheWriteFailed{false};  // Set by the writer; the next write goes ahead.

}  // namespace

void DataManager::SaveImagesInfo() const {
  if (!m_imagesInfo) throw std::logic_error("No catalogue is loaded");
  WriteFileAtomically(CachePath(), CatalogueCache::Write(*m_imagesInfo, Clock::Today()));
}

void DataManager::SaveImagesInfoInOrder() {
  if (!m_imagesInfo) throw std::logic_error("No catalogue is loaded");
  auto bytes = std::make_shared<const Bytes>(CatalogueCache::Write(*m_imagesInfo, Clock::Today()));
  // The flag comes first in the condition so that each call clears it. After a failed write the
  // comparison is skipped, because m_cacheHandedOver already holds bytes that never reached the
  // disk: the same catalogue saved again is then posted again instead of being taken for a repeat.
  if (!g_cacheWriteFailed.exchange(false) && m_cacheHandedOver && *m_cacheHandedOver == *bytes) return;
  m_cacheHandedOver = bytes;
  // The bytes are shared with m_cacheHandedOver and const, so the write can use them later
  // whatever happens to the catalogue meanwhile.
  SavesInOrder::PostWhole(CachePath(), [path = CachePath(), bytes = std::move(bytes)] {
    try {
      WriteFileAtomically(path, *bytes);
    } catch (const std::exception& error) {
      g_cacheWriteFailed = true;
      Log::Error(std::string("The catalogue cache could not be written: ") + error.what());
    }
  });
}

// A downloaded catalogue is handed over before this returns; an embedded one comes from a routine.
void DataManager::SearchForLocalImagesInfo(ImagesHandler callback) {
  if (!callback) return;
  if (auto downloaded = LoadDownloadedImagesInfo()) return callback(std::move(downloaded));
  // `before` remembers which catalogue was loaded when the search began. If another has taken its
  // place by the end of the embedded read, the older embedded one is dropped and the callback is
  // not called.
  auto unlessOvertaken = [this, callback, before = m_imagesInfo](std::shared_ptr<ImagesInfo> embedded) {
    if (m_imagesInfo == before) callback(std::move(embedded));
  };
  Routine::Start(this, LoadEmbeddedImagesInfo(std::move(unlessOvertaken)));
}

// Null both for a missing file and for one that throws while being read, so that the search goes
// on to the embedded copy.
std::shared_ptr<ImagesInfo> DataManager::LoadDownloadedImagesInfo() {
  try {
    const std::string path = CachePath();
    SavesInOrder::WaitFor(path);
    if (std::filesystem::exists(path)) return GenerateImagesInfo(ReadFile(path));
  } catch (const std::exception& error) {
    Log::Error(std::string("The catalogue cache cannot be read: ") + error.what());
  }
  return nullptr;
}

Task<> DataManager::LoadEmbeddedImagesInfo(ImagesHandler callback) {
  const auto file = co_await RunOnWorker(
      [source = EmbeddedFiles::Source()] { return source->Read(AppPathsConfig::kImagesFormatableFile); });
  // Parsed only now, so that its pictures find a book list that arrived during the read.
  if (file && callback) callback(GenerateImagesInfo(*file));
}

std::shared_ptr<ImagesInfo> DataManager::GenerateImagesInfo(ByteView file) { return CatalogueCache::Read(file); }

std::optional<Bytes> DataManager::ReadDownloadedFile(const std::string& fileName) {
  if (!IsSafeFileName(fileName)) return std::nullopt;
  try {
    if (auto shipped = ShippedCopyOnItsWay(fileName)) return shipped;
    SavesInOrder::WaitFor(AppPathsConfig::DownloadsPath() + fileName);
    return TryReadFile(AppPathsConfig::DownloadsPath() + fileName);
  } catch (const std::logic_error&) {
    return std::nullopt;  // No data folder.
  }
}

std::optional<std::string> DataManager::CheckDownloadedTextFile(const std::string& fileName) {
  const auto bytes = ReadDownloadedFile(fileName);
  // An empty file gives an empty string, not nullopt, so it still counts as found.
  return bytes ? std::optional<std::string>(AsText(*bytes)) : std::nullopt;
}

Task<> DataManager::CheckEmbeddedTextVersion(std::string fileName, Action<std::optional<std::string>> handler) {
  const auto bytes = EmbeddedFiles::Source()->Read(fileName);
  if (handler) handler(bytes ? std::optional<std::string>(AsText(*bytes)) : std::nullopt);
  co_return;
}

Task<> DataManager::SearchForLocalTextFile(std::string fileName, Action<std::optional<std::string>> handler,
                                           bool byTask) {
  std::optional<std::string> text = byTask
                                        ? co_await RunOnWorker([fileName] { return CheckDownloadedTextFile(fileName); })
                                        : CheckDownloadedTextFile(fileName);
  // The lambda may hold `text` by reference because this coroutine's frame stays alive while it
  // awaits the check.
  if (!text)
    co_await CheckEmbeddedTextVersion(fileName,
                                      [&text](std::optional<std::string> embedded) { text = std::move(embedded); });
  // The handler is called even when neither place has the file, and then gets nullopt.
  if (handler) handler(std::move(text));
}

void DataManager::LoadLocalImagesInfo() {
  const auto file = EmbeddedFiles::Source()->Read(LocalImagesInfoContainer::kFile);
  m_localImagesInfo = file ? Serializer::LoadFromStream<LocalImagesInfoContainer>(*file) : nullptr;
}

}  // namespace dotloom
