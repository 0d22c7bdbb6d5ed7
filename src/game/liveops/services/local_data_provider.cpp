/*
 * Reads, writes and deletes files for the live-ops layer, turning failures into logged false or
 * empty answers. SaveJson hands its bytes to an ordered queue, and the reads and deletions here
 * first wait for that queue, so they see the newest content. The awaitable saves write on a worker
 * and answer when done. Cancellation is the exception to the rule: it passes through to the
 * awaiter.
 */
#include "game/liveops/services/local_data_provider.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/tasks/workers.h"
#include "game/core/storage/saves_in_order.h"

namespace dotloom {
namespace {

// Runs a file operation, logging what it throws and answering `failed` then.
template <class F, class R = std::invoke_result_t<F&>>
R Guarded(const std::string& path, F work, R failed) {
  try {
    // Meant for synchronous work. The awaitable methods have their own handlers, since this one
    // would swallow a cancellation.
    return work();
  } catch (...) {
    LogFileFailure(path, std::current_exception());
    return failed;
  }
}

// The name a file's writes in order go by, the same however the path was put together.
std::string InOrderName(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

// A read or deletion of a file here comes after the writes of it on their way.
void WaitForWrites(const std::string& path) { SavesInOrder::WaitFor(InOrderName(path)); }

}  // namespace

void LogFileFailure(const std::string& path, const std::exception_ptr& error) {
  Log::Error(Format("File \"{0}\". Exception: {1}", path, DescribeException(error)));
}

bool ILocalDataProvider::FileExists(const std::string& path) {
  std::error_code error;
  // The error code form gives false instead of throwing, and a folder of that name doesn't count
  // as a file.
  return std::filesystem::is_regular_file(path, error);
}

bool LocalDataProvider::TryGetTextFile(const std::string& path, std::string& text) {
  // Cleared first, so a false answer leaves empty text, not what the caller had there before.
  text.clear();
  // The wait precedes the existence check: a file whose first write is still queued would
  // otherwise look missing.
  WaitForWrites(path);
  if (!FileExists(path)) return false;
  return Guarded(
      path,
      [&] {
        text = ReadTextFile(path);
        return true;
      },
      false);
}

Task<bool> LocalDataProvider::SaveFileAsync(std::string path, Bytes bytes, CancellationToken token) {
  try {
    // The path is copied, not moved, because the handler below still needs it for the log.
    co_await RunOnWorker([path, bytes = std::move(bytes)] { WriteFileAtomically(path, ByteView(bytes)); },
                         std::move(token));
    co_return true;
  } catch (const OperationCanceled&) {
    throw;
  } catch (...) {
    LogFileFailure(path, std::current_exception());
  }
  co_return false;
}

Task<bool> LocalDataProvider::SaveFileAsync(std::string path, std::string text, CancellationToken token) {
  co_return co_await SaveFileAsync(std::move(path), Bytes(text.begin(), text.end()), std::move(token));
}

void LocalDataProvider::SaveJson(const std::string& path, const Json& value) {
  std::string text;
  // The text is made on the caller's thread, so later changes to the value don't affect the queued
  // write. If this fails, nothing is queued and the file stays as it is.
  if (!Guarded(
          path,
          [&] {
            text = ToJsonText(value);
            return true;
          },
          false)) {
    return;
  }
  // The name is normalised, so "a/./b.json" and "a/b.json" share one place in the order.
  SavesInOrder::PostIfChanged(InOrderName(path), Bytes(text.begin(), text.end()));
}

Task<bool> LocalDataProvider::SaveJsonAsync(std::string path, Json value, CancellationToken token) {
  std::string text = ToJsonText(value);
  // This goes straight to a worker, not through the queue, and doesn't compare with the disk; the
  // awaited answer tells when the file is replaced.
  co_return co_await SaveFileAsync(std::move(path), std::move(text), std::move(token));
}

bool LocalDataProvider::TryGetJson(const std::string& path, Json& value) {
  value = nullptr;
  WaitForWrites(path);
  if (!FileExists(path)) return false;
  return Guarded(
      path,
      [&] {
        value = ParseJson(ReadTextFile(path));
        return true;
      },
      false);
}

Task<std::optional<Json>> LocalDataProvider::GetJsonAsync(std::string path, CancellationToken token) {
  try {
    // Waiting for queued writes can block, so the wait, the check and the read all run on the
    // worker.
    std::optional<std::string> text = co_await RunOnWorker(
        [path]() -> std::optional<std::string> {
          WaitForWrites(path);
          if (!FileExists(path)) return std::nullopt;
          return ReadTextFile(path);
        },
        std::move(token));
    if (!text) co_return std::nullopt;
    // Parsing stays inside the try, so malformed text is logged and answered with none, like a
    // failed read.
    co_return ParseJson(*text);
  } catch (const OperationCanceled&) {
    throw;
  } catch (...) {
    LogFileFailure(path, std::current_exception());
  }
  co_return std::nullopt;
}

bool LocalDataProvider::CheckAndDeleteFile(const std::string& path) {
  // A queued write that landed after the deletion would bring the file back.
  WaitForWrites(path);
  if (!FileExists(path)) return false;
  return Guarded(path, [&] { return std::filesystem::remove(path); }, false);
}

bool LocalDataProvider::CheckAndDeleteDirectory(const std::string& directory) {
  SavesInOrder::WaitForUnder(InOrderName(directory));
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) return false;
  // The count includes the folder itself, so deleting an empty folder gives 1 and answers true.
  return Guarded(directory, [&] { return std::filesystem::remove_all(directory) > 0; }, false);
}

}  // namespace dotloom
