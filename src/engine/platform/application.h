// Facts about this run of the program, and the few requests that go to the program as a whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/event.h"

namespace dotloom {

struct ApplicationSettings {
  std::filesystem::path dataFolder;
  std::filesystem::path cloudFolder;
  std::filesystem::path deviceFile;  // Merged over the shipped device facts. Empty for none.
  std::string contentHost;           // Empty for the content that comes with the game.
  std::string locale = "en-US";
  std::string launchLink;  // The link that the program was started with, if any.
  bool debug = false;
};

namespace Application {

constexpr std::string_view kName = "Dotloom";
std::string Version();

void Configure(ApplicationSettings settings);
const ApplicationSettings& Settings();

inline const std::filesystem::path& DataFolder() { return Settings().dataFolder; }
// For files that may be thrown away between runs.
inline std::filesystem::path CacheFolder() { return DataFolder() / "cache"; }
inline const std::string& Locale() { return Settings().locale; }  // A language tag such as "pt-BR".
inline bool IsDebug() { return Settings().debug; }

// The program pauses, saves and ends once this frame is over.
void Quit();
bool IsQuitRequested();
void WithdrawQuit();

// Asks for the window to come to the front, as opening a notification does on a phone. From any thread.
void RequestFront();
// Whether that was asked since the last time. For the frame loop's owner.
bool TakeFrontRequest();

// A link that arrived while the program was running.
Event<const std::string&>& LinkReceived();

}  // namespace Application
}  // namespace dotloom
