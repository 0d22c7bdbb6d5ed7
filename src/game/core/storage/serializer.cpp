#include "game/core/storage/serializer.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

struct SaveError {
  std::exception_ptr error;
  // Failed in order, where nobody heard of it at the call: only a save that succeeds forgets it. A read of the old
  // file says nothing of the newer state the game holds, which the cloud must not take that file for.
  bool unheard = false;
};
std::mutex g_errorsMutex;
std::map<std::string, SaveError> g_errors;

void SetSaveError(const std::string& fileName, std::exception_ptr error) {
  const std::scoped_lock lock(g_errorsMutex);
  if (error) {
    g_errors[fileName] = {std::move(error), InOrder::OnItsThread()};
  } else {
    g_errors.erase(fileName);
  }
}

// A file read whole after its save failed at once: the caller heard of the failure and takes the file as it is.
void ForgetHeardError(const std::string& fileName) {
  const std::scoped_lock lock(g_errorsMutex);
  const auto found = g_errors.find(fileName);
  if (found != g_errors.end() && !found->second.unheard) g_errors.erase(found);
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

// The files with a save posted in order that has not ended, each as many times as it has such saves.
std::mutex g_pendingMutex;
std::condition_variable g_pendingEnded;
std::multiset<std::string> g_pending;

// The saves posted and not yet begun, each file's in order: whether each writes the whole file, and the count of saves
// posted before it that count on the writes before them. A whole write that the next save of its file, another
// whole write, follows with no such save between them is left out.
struct Posted {
  bool whole = false;
  uint64_t keepers = 0;
};
uint64_t g_keepersPosted = 0;
std::map<std::string, std::deque<Posted>> g_posted;

// Takes the save whose turn it is off its file's list, and tells whether it is left out.
bool TakeTurn(const std::string& fileName) {
  const auto found = g_posted.find(fileName);
  const Posted turn = found->second.front();
  found->second.pop_front();
  const bool superseded = turn.whole && !found->second.empty() && found->second.front().whole &&
                          found->second.front().keepers == turn.keepers;
  if (found->second.empty()) g_posted.erase(found);
  return superseded;
}

void PostSave(const std::string& fileName, std::function<void()> save, bool whole, bool keepsWritesBefore) {
  {
    const std::scoped_lock lock(g_pendingMutex);
    g_pending.insert(fileName);
    if (keepsWritesBefore) ++g_keepersPosted;
    g_posted[fileName].push_back({whole, g_keepersPosted});
  }
  InOrder::Post([fileName, save = std::move(save)] {
    bool superseded = false;
    {
      const std::scoped_lock lock(g_pendingMutex);
      superseded = TakeTurn(fileName);
    }
    if (!superseded) Guard(save, "a save in order");
    const std::scoped_lock lock(g_pendingMutex);
    g_pending.erase(g_pending.find(fileName));
    g_pendingEnded.notify_all();
  });
}

void WaitForPendingSave(const std::string& fileName) {
  if (InOrder::OnItsThread()) return;
  std::unique_lock lock(g_pendingMutex);
  g_pendingEnded.wait(lock, [&] { return !g_pending.contains(fileName); });
}

bool AnyPendingUnder(const std::string& prefix) {
  const auto found = g_pending.lower_bound(prefix);
  return found != g_pending.end() && found->starts_with(prefix);
}

}  // namespace

void SavesInOrder::Post(const std::string& fileName, std::function<void()> save, bool keepsWritesBefore) {
  PostSave(fileName, std::move(save), false, keepsWritesBefore);
}

void SavesInOrder::PostWhole(const std::string& fileName, std::function<void()> save) {
  PostSave(fileName, std::move(save), true, false);
}

void SavesInOrder::PostIfChanged(const std::string& fileName, Bytes bytes, std::function<void()> written) {
  PostWhole(fileName, [fileName, bytes = std::move(bytes), written = std::move(written)] {
    try {
      if (TryReadFile(fileName) != bytes) WriteFileAtomically(fileName, bytes);
      SetSaveError(fileName, nullptr);
      SaveFailureNotice::Heard(fileName, true);
    } catch (const std::exception& error) {
      Report(GDE_ErrorType::write_exception, fileName, error);
      SetSaveError(fileName, std::current_exception());
      SaveFailureNotice::Heard(fileName, false);
      return;
    }
    if (written) MainThread::Post(Owner::Forever(), written);
  });
}

void SavesInOrder::WaitForAll() { InOrder::Drain(); }
void SavesInOrder::WaitFor(const std::string& fileName) { WaitForPendingSave(fileName); }

void SavesInOrder::WaitForUnder(const std::string& folder) {
  if (InOrder::OnItsThread()) return;
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  std::unique_lock lock(g_pendingMutex);
  g_pendingEnded.wait(lock, [&] { return !AnyPendingUnder(prefix); });
}

bool SavesInOrder::Pending(const std::string& fileName) {
  const std::scoped_lock lock(g_pendingMutex);
  return g_pending.contains(fileName);
}

namespace {

// A call of AfterAll whose saves have landed, until it has run: at the start of a frame, or at a quit.
struct Landed {
  std::function<void()> then;
  bool ran = false;  // The main thread's alone.
};
std::mutex g_landedMutex;
std::vector<std::shared_ptr<Landed>> g_landed;

std::vector<std::shared_ptr<Landed>> TakeLanded() {
  const std::scoped_lock lock(g_landedMutex);
  return std::exchange(g_landed, {});
}

void RunLanded(Landed& landed) {
  if (!std::exchange(landed.ran, true)) Guard(landed.then, "a call after the saves in order");
}

// What the world's reset drops of the frames' calls, it drops of these too.
[[maybe_unused]] const bool kJoinedWorld = ResetWithWorld([] { const auto dropped = TakeLanded(); });

// A quit gives up after this many rounds of calls that post more: each round is what one frame would run.
constexpr int kMostRoundsAtQuit = 8;

}  // namespace

void SavesInOrder::AfterAll(std::function<void()> then) {
  auto landed = std::make_shared<Landed>(Landed{std::move(then)});
  InOrder::Post([landed] {
    {
      const std::scoped_lock lock(g_landedMutex);
      g_landed.push_back(landed);
    }
    MainThread::Post(Owner::Forever(), [landed] {
      {
        const std::scoped_lock lock(g_landedMutex);
        std::erase(g_landed, landed);
      }
      RunLanded(*landed);
    });
  });
}

void SavesInOrder::OnceWritten(const std::string& fileName, std::function<void(bool written)> then) {
  if (!Pending(fileName)) return then(!Serializer::Errors(fileName));
  AfterAll([fileName, then = std::move(then)]() mutable { OnceWritten(fileName, std::move(then)); });
}

void SavesInOrder::RunAfterAllNow() {
  for (int round = 0; round < kMostRoundsAtQuit; ++round) {
    Workers::Drain();  // A worker's job may post a save yet.
    InOrder::Drain();
    const std::vector<std::shared_ptr<Landed>> landed = TakeLanded();
    if (landed.empty()) return;
    for (const std::shared_ptr<Landed>& each : landed) RunLanded(*each);
  }
}

namespace {
bool g_unwaited = false;  // The main thread's alone.
}  // namespace

SavesInOrder::Unwaited::Unwaited(bool unwaited) : m_was(std::exchange(g_unwaited, unwaited)) {}
SavesInOrder::Unwaited::~Unwaited() { g_unwaited = m_was; }
bool SavesInOrder::Unwaited::Active() { return g_unwaited; }

std::exception_ptr Serializer::Errors(const std::string& fileName) {
  const std::scoped_lock lock(g_errorsMutex);
  const auto found = g_errors.find(fileName);
  return found == g_errors.end() ? nullptr : found->second.error;
}

bool Serializer::Save(const std::string& fileName, const std::function<Bytes()>& encode) {
  WaitForPendingSave(fileName);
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
  WaitForPendingSave(fileName);
  if (TryReading(fileName, [&] { decode(ReadFile(fileName)); }, error)) ForgetHeardError(fileName);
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
  for (const std::string& fileName : fileNames) WaitForPendingSave(fileName);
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
    if (TryReading(fileNames[index], rethrow, nullptr)) ForgetHeardError(fileNames[index]);
  }
}

}  // namespace dotloom
