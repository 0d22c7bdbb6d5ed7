/*
 * Writes and reads the files of one folder. Write and Append act on the calling thread, while
 * WriteInOrder queues its work through InOrder, and Read drains that queue first so that it sees
 * writes still on their way. An exception thrown by a write is logged with the file's name and
 * goes no further.
 */
#include "device/device_files.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/platform/application.h"
#include "engine/tasks/in_order.h"

namespace dotloom::DeviceFiles {

std::filesystem::path Folder() { return Application::DataFolder() / "device"; }

namespace {

// A full or read-only disk is the player's trouble, not a fault of the game: the write is given up and said so,
// and the game goes on with what it has in memory.
template <class F>
void TryWrite(const std::string& name, F&& write) {
  try {
    write();
  } catch (const std::exception& error) {
    Log::Error("The device could not write " + name + ": " + error.what());
  }
}

}  // namespace

void Write(const std::string& name, const std::string& text) {
  TryWrite(name, [&] {
    std::filesystem::create_directories(Folder());
    WriteFileAtomically(Folder() / name, text);
  });
}

void WriteInOrder(const std::string& name, std::string text) {
  // The folder is worked out here, on the caller's thread, and not in the queued job.
  InOrder::Post([name, text = std::move(text), folder = Folder()] {
    TryWrite(name, [&] {
      const std::filesystem::path file = folder / name;
      if (const auto held = TryReadFile(file); held && AsText(*held) == text) return;
      std::filesystem::create_directories(folder);
      WriteFileAtomically(file, text);
    });
  });
}

std::optional<Bytes> Read(const std::string& name) {
  InOrder::Drain();
  return TryReadFile(Folder() / name);
}

void Append(const std::string& name, const Json& line) {
  TryWrite(name, [&] {
    std::filesystem::create_directories(Folder());
    const std::filesystem::path file = Folder() / name;
    std::error_code error;
    // For a missing file file_size gives the largest possible number, which would pass for a full
    // log without the test of the error. The cap is checked before writing, so the last line may
    // carry a log past it.
    if (std::filesystem::file_size(file, error) >= kLogCap && !error) {
      std::filesystem::rename(file, file.string() + ".1");
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << ToJsonText(line) << '\n';
  });
}

Json AnalyticsEvent(const std::string& event, const std::optional<std::string>& parameters) {
  Json line{{"time", Clock::UtcNow().ToUnixSeconds()}, {"event", event}};
  if (parameters) line["params"] = TryParseJson(*parameters).value_or(Json(*parameters));
  return line;
}

}  // namespace dotloom::DeviceFiles
