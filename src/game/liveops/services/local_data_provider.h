// The one way the live-ops layer reads, writes and deletes its files in the downloads folder: binary records, JSON
// and raw bytes or text. Failures are logged and answered as false or none; missing files are normal and not logged.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/bytes.h"
#include "base/json.h"
#include "engine/tasks/cancellation.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/services/services_container.h"

namespace dotloom {

class ILocalDataProvider : public IService {
 public:
  // A binary record; none for a missing file, and the serializer reports a damaged one.
  template <class T>
  std::shared_ptr<T> GetFile(const std::string& path) {
    if (!FileExists(path)) return nullptr;
    return Serializer::LoadFromFile<T>(path, true);
  }
  template <class T>
  Task<std::shared_ptr<T>> GetFileAsync(std::string path, CancellationToken token = {}) {
    if (!FileExists(path)) co_return nullptr;
    co_return co_await Serializer::LoadFromFileAsync<T>(path, std::move(token));
  }
  template <class T>
  bool SaveFile(const std::string& path, const T& record) {
    return Serializer::SaveToFile(path, record);
  }

  virtual bool TryGetTextFile(const std::string& path, std::string& text) = 0;
  // Replaces the file; the folder must exist.
  virtual Task<bool> SaveFileAsync(std::string path, Bytes bytes, CancellationToken token = {}) = 0;
  virtual Task<bool> SaveFileAsync(std::string path, std::string text, CancellationToken token = {}) = 0;
  // Replaces the file in order, off the main thread, and only where the disk holds other bytes; the reads and
  // deletions here wait for it. A failure is logged and reported as the serializer's are.
  virtual void SaveJson(const std::string& path, const Json& value) = 0;
  virtual Task<bool> SaveJsonAsync(std::string path, Json value, CancellationToken token = {}) = 0;
  virtual bool TryGetJson(const std::string& path, Json& value) = 0;
  virtual Task<std::optional<Json>> GetJsonAsync(std::string path, CancellationToken token = {}) = 0;
  virtual bool CheckAndDeleteFile(const std::string& path) = 0;
  // The folder with everything in it.
  virtual bool CheckAndDeleteDirectory(const std::string& directory) = 0;

  static bool FileExists(const std::string& path);
};

class LocalDataProvider : public ILocalDataProvider {
 public:
  bool TryGetTextFile(const std::string& path, std::string& text) override;
  Task<bool> SaveFileAsync(std::string path, Bytes bytes, CancellationToken token = {}) override;
  Task<bool> SaveFileAsync(std::string path, std::string text, CancellationToken token = {}) override;
  void SaveJson(const std::string& path, const Json& value) override;
  Task<bool> SaveJsonAsync(std::string path, Json value, CancellationToken token = {}) override;
  bool TryGetJson(const std::string& path, Json& value) override;
  Task<std::optional<Json>> GetJsonAsync(std::string path, CancellationToken token = {}) override;
  bool CheckAndDeleteFile(const std::string& path) override;
  bool CheckAndDeleteDirectory(const std::string& directory) override;
};

class GPLocalDataProvider : public LocalDataProvider {};
class IOSLocalDataProvider : public LocalDataProvider {};

// "File \"{0}\". Exception: {1}"
void LogFileFailure(const std::string& path, const std::exception_ptr& error);

}  // namespace dotloom
