// The one place where a record becomes a file and back. A failure is logged and reported, and never thrown.
// The calls that do not answer a task are safe on any thread.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/nrbf/nrbf.h"
#include "engine/tasks/workers.h"
#include "game/core/storage/old_save_data_dictionary.h"

namespace dotloom {

class Serializer {
 public:
  // A save that fails leaves the last good file as it was.
  template <class T>
  static bool SaveToFile(const std::string& fileName, const T& record) {
    return Save(fileName, [&] { return Nrbf::Write(record); });
  }

  // Stores the record as it is at the call, so the caller may go on changing it. The token only stops a save from
  // starting.
  template <class T>
  static Task<bool> SaveToFileAsync(std::string fileName, const T& record, CancellationToken token = {}) {
    return SaveOnWorker(std::move(fileName), [&] { return Nrbf::Write(record); }, std::move(token));
  }

  // Null on failure, and then `error` holds why. A record of a class derived from T counts as a T. The old-version
  // binder reads the standard dictionaries of earlier versions as OldSaveDataDictionary.
  template <class T>
  static std::shared_ptr<T> LoadFromFile(const std::string& fileName, std::exception_ptr* error = nullptr,
                                         bool oldVersionBinder = false) {
    std::shared_ptr<T> record;
    Load(
        fileName,
        [&](ByteView bytes) {
          const OlderDotNetVersionMigrationBinder::Scope binder(oldVersionBinder);
          record = Decode<T>(bytes);
        },
        error);
    return record;
  }
  template <class T>
  static std::shared_ptr<T> LoadFromFile(const std::string& fileName, bool oldVersionBinder) {
    return LoadFromFile<T>(fileName, nullptr, oldVersionBinder);
  }

  // Each file as LoadFromFile reads it, several at once on this thread and the workers. The records come in the
  // files' order, and so are the failures logged and reported, on this thread once every file has been read.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadFromFiles(const std::vector<std::string>& fileNames,
                                                       bool oldVersionBinder = false) {
    std::vector<std::shared_ptr<T>> records(fileNames.size());
    LoadEach(fileNames, [&](size_t index, ByteView bytes) {
      const OlderDotNetVersionMigrationBinder::Scope binder(oldVersionBinder);  // On whichever thread reads it.
      records[index] = Decode<T>(bytes);
    });
    return records;
  }

  // Always with the old-version binder.
  template <class T>
  static Task<std::shared_ptr<T>> LoadFromFileAsync(std::string fileName, CancellationToken token = {}) {
    return RunOnWorker([fileName] { return LoadFromFile<T>(fileName, nullptr, true); }, std::move(token));
  }

  template <class T>
  static std::shared_ptr<T> LoadFromStream(ByteView bytes, std::exception_ptr* error = nullptr) {
    std::shared_ptr<T> record;
    TryReading("memory", [&] { record = Decode<T>(bytes); }, error);
    return record;
  }

  // Why the last save of this path failed, until it is next saved, or loaded when the save was made at once (one
  // made in order is forgotten only by a save). The cloud sync uploads no such file.
  static std::exception_ptr Errors(const std::string& fileName);

 private:
  template <class T>
  static std::shared_ptr<T> Decode(ByteView bytes) {
    if constexpr (std::is_polymorphic_v<T>) {
      return Nrbf::Read<std::shared_ptr<T>>(bytes);
    } else {
      auto value = Nrbf::Read<std::optional<T>>(bytes);
      return value ? std::make_shared<T>(*std::move(value)) : nullptr;
    }
  }

  static bool Save(const std::string& fileName, const std::function<Bytes()>& encode);
  static Task<bool> SaveOnWorker(std::string fileName, std::function<Bytes()> encode, CancellationToken token);
  static void Load(const std::string& fileName, const std::function<void(ByteView)>& decode, std::exception_ptr* error);
  static bool TryReading(const std::string& source, const std::function<void()>& read, std::exception_ptr* error);
  static void LoadEach(const std::vector<std::string>& fileNames, const std::function<void(size_t, ByteView)>& decode);
};

}  // namespace dotloom
