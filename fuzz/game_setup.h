// What a reader of the game needs around it while fuzzed: a world with a scene, a data folder, a clock that stands
// still and a sink for the analytics that readers report. Made once for the whole run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/scene/world.h"

namespace dotloom::FuzzSetup {

// A reader refuses bad input with a log line; a fuzzer's run would drown in them.
inline void Quiet() { Log::SetConsoleLevel(LogLevel::Exception); }

inline constexpr char kMemoryFolder[] = "/dev/shm";

// A folder of this run's own, removed at its end.
inline const std::filesystem::path& Folder() {
  // Never destroyed, so that it is still there when the folder is removed at exit.
  static const auto* folder = [] {
    // In memory where there is such a place: the readers flush what they write, and a disk would set the pace.
    std::error_code error;
    const bool inMemory = std::filesystem::is_directory(kMemoryFolder, error);
    auto* path = new std::filesystem::path(
        (inMemory ? std::filesystem::path(kMemoryFolder) : std::filesystem::temp_directory_path()) /
        ("dotloom-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(Folder(), ignored);
    });
    return path;
  }();
  return *folder;
}

inline void Game() {
  static const bool done = [] {
    Quiet();
    Application::Configure({.dataFolder = Folder() / "data"});
    static ManualClock clock{DateTime(2030, 3, 5, 12), TimeSpan::FromHours(1)};
    static Object analytics;
    // Reports are dropped, so that a long run keeps none of them.
    NativeBridge::Register(&analytics, "com.my.CorvaLuneWrapper", "SendAnalyticEvent",
                           [](const std::string&, const std::optional<std::string>&) {});
    World::CreateScene("Fuzz");
    return true;
  }();
  (void)done;
}

// Takes the input as edits (a two-byte place, then a byte) to a sound sample, which reaches deep with no corpus.
inline Bytes Edited(Bytes sample, ByteView edits) {
  if (sample.empty()) return sample;
  for (; edits.size() >= 3; edits = edits.subspan(3)) sample[(edits[0] << 8 | edits[1]) % sample.size()] = edits[2];
  return sample;
}

}  // namespace dotloom::FuzzSetup
