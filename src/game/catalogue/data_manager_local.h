// The catalogue manager's lookup of a file on this device: the downloaded copy first, then the embedded one.
#pragma once

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"

namespace dotloom {

// Looks a typed record up among the downloaded files and then the embedded ones, and queues new
// downloaded copies for writing. Null stands for "not found" all the way through, so a null from
// the first step is what sends SearchForLocalFile to the second.
template <class T>
std::shared_ptr<T> DataManager::CheckDownloadedFile(const std::string& fileName) {
  const auto bytes = ReadDownloadedFile(fileName);
  return bytes ? Serializer::LoadFromStream<T>(*bytes) : nullptr;
}

template <class T>
void DataManager::StoreDownloadedFile(const std::string& fileName, const T& record, std::function<void()> stored) {
  // The path and the bytes are both made before anything is queued, so a failure in either is
  // logged and leaves the file as it was, without calling `stored`. The record itself is needed
  // only during this call.
  std::string path;
  try {
    path = AppPathsConfig::DownloadsPath() + fileName;
  } catch (const std::logic_error& error) {
    Log::Error(std::string("Nowhere to keep ") + fileName + ": " + error.what());
    return;
  }
  Bytes bytes;
  try {
    bytes = Nrbf::Write(record);
  } catch (const std::exception& error) {
    Log::Error(std::string("The copy of ") + fileName + " cannot be made: " + error.what());
    return;
  }
  SavesInOrder::PostIfChanged(path, std::move(bytes), std::move(stored));
}

// The embedded files are on this machine's disk, so they are read at once.
template <class T>
Task<> DataManager::CheckEmbeddedVersion(std::string fileName, Action<std::shared_ptr<T>> handler) {
  const auto bytes = EmbeddedFiles::Source()->Read(fileName);
  auto record = bytes ? Serializer::LoadFromStream<T>(*bytes) : nullptr;
  if (handler) handler(std::move(record));
  co_return;
}

template <class T>
Task<> DataManager::SearchForLocalFile(std::string fileName, Action<std::shared_ptr<T>> handler, bool byTask) {
  // With byTask the read and the decoding both run on a worker; without it they hold up the
  // calling thread.
  std::shared_ptr<T> record = byTask ? co_await RunOnWorker([fileName] { return CheckDownloadedFile<T>(fileName); })
                                     : CheckDownloadedFile<T>(fileName);
  if (!record) {
    // The handler fills this coroutine's own `record`, which outlives the awaited check.
    co_await CheckEmbeddedVersion<T>(fileName,
                                     [&record](std::shared_ptr<T> embedded) { record = std::move(embedded); });
  }
  // Called once at the end, with null when neither copy gave a record.
  if (handler) handler(std::move(record));
}

}  // namespace dotloom
