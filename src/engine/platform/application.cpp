#include "engine/platform/application.h"

#include <atomic>

namespace dotloom::Application {
namespace {

constinit std::atomic<bool> g_quitRequested = false;

ApplicationSettings& MutableSettings() {
  static ApplicationSettings settings;
  return settings;
}

}  // namespace

std::string Version() { return DOTLOOM_VERSION; }

void Configure(ApplicationSettings settings) {
  MutableSettings() = std::move(settings);
  g_quitRequested = false;
}

const ApplicationSettings& Settings() { return MutableSettings(); }

void Quit() { g_quitRequested = true; }
bool IsQuitRequested() { return g_quitRequested; }

Event<const std::string&>& LinkReceived() {
  static Event<const std::string&> event;
  return event;
}

}  // namespace dotloom::Application
