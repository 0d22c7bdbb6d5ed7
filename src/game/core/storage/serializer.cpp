#include "game/core/storage/serializer.h"

#include <future>
#include <map>
#include <mutex>

#include "base/files.h"
#include "base/log.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

std::mutex g_errorsMutex;
std::map<std::string, std::exception_ptr> g_errors;

void SetSaveError(const std::string& fileName, std::exception_ptr error) {
  const std::scoped_lock lock(g_errorsMutex);
  if (error) {
    g_errors[fileName] = std::move(error);
  } else {
    g_errors.erase(fileName);
  }
}

void Report(GDE_ErrorType kind, const std::string& source, const std::exception& error) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, kind, source, error.what(), true);
  Log::Error("File: \"" + source + "\" (" + EnumName(kind) + "): " + error.what());
}

// A missing folder is more than a file that was never saved.
bool IsMissingFile(const std::exception& error, const std::filesystem::path& path) {
  const auto* fileError = dynamic_cast<const FileError*>(&error);
  std::error_code ignored;
  return fileError && fileError->IsMissing() && std::filesystem::is_directory(path.parent_path(), ignored);
}

}  // namespace

std::exception_ptr Serializer::Errors(const std::string& fileName) {
  const std::scoped_lock lock(g_errorsMutex);
  const auto found = g_errors.find(fileName);
  return found == g_errors.end() ? nullptr : found->second;
}

bool Serializer::Save(const std::string& fileName, const std::function<Bytes()>& encode) {
  try {
    WriteFileAtomically(fileName, encode());
    SetSaveError(fileName, nullptr);
    SaveFailureNotice::Heard(fileName, true);
    return true;
  } catch (const std::exception& error) {
    Report(GDE_ErrorType::write_exception, fileName, error);
    SetSaveError(fileName, std::current_exception());
    SaveFailureNotice::Heard(fileName, false);
    return false;
  }
}

Task<bool> Serializer::SaveOnWorker(std::string fileName, std::function<Bytes()> encode, CancellationToken token) {
  // The future carries the bytes, or the failure to make them, over to the worker.
  std::packaged_task<Bytes()> encoding(std::move(encode));
  encoding();
  const auto save = [fileName, bytes = encoding.get_future().share()] {
    return Save(fileName, [&] { return bytes.get(); });
  };
  return RunOnWorker(save, std::move(token));
}

void Serializer::Load(const std::string& fileName, const std::function<void(ByteView)>& decode,
                      std::exception_ptr* error) {
  if (TryReading(fileName, [&] { decode(ReadFile(fileName)); }, error)) SetSaveError(fileName, nullptr);
}

bool Serializer::TryReading(const std::string& source, const std::function<void()>& read, std::exception_ptr* error) {
  if (error) *error = nullptr;
  try {
    read();
    return true;
  } catch (const std::exception& failure) {
    Report(IsMissingFile(failure, source) ? GDE_ErrorType::no_file : GDE_ErrorType::read_exception, source, failure);
    if (error) *error = std::current_exception();
    return false;
  }
}

void Serializer::LoadEach(const std::vector<std::string>& fileNames,
                          const std::function<void(size_t, ByteView)>& decode) {
  std::vector<std::exception_ptr> failures(fileNames.size());
  Workers::ForEach(fileNames.size(), [&](size_t index) {
    try {
      decode(index, ReadFile(fileNames[index]));
    } catch (...) {
      failures[index] = std::current_exception();
    }
  });
  for (size_t index = 0; index < fileNames.size(); ++index) {
    const auto rethrow = [&] {
      if (failures[index]) std::rethrow_exception(failures[index]);
    };
    if (TryReading(fileNames[index], rethrow, nullptr)) SetSaveError(fileNames[index], nullptr);
  }
}

}  // namespace dotloom
