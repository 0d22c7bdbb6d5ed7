/*
 * Holds the program's settings and its quit and front requests. Configure replaces the settings as
 * a whole; the requests are flags that wait until they are read.
 */
#include "engine/platform/application.h"

#include <atomic>

#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"

namespace dotloom::Application {
namespace {

bool g_quitRequested = false;
// Atomic because it is set from any thread, unlike the quit flag.
std::atomic<bool> g_frontRequested = false;

ApplicationSettings& MutableSettings() {
  static ApplicationSettings settings;
  return settings;
}

}  // namespace

std::string Version() { return DOTLOOM_VERSION; }

void Configure(ApplicationSettings settings) {
  // The writes on their way land in the folders they were made for, before those folders change.
  const ApplicationSettings& before = MutableSettings();
  // Other changes, such as the locale, skip the wait for pending work.
  if (settings.dataFolder != before.dataFolder || settings.cloudFolder != before.cloudFolder) {
    Workers::Drain();
    InOrder::DrainUnlessHeld();
  }
  MutableSettings() = std::move(settings);
}

const ApplicationSettings& Settings() { return MutableSettings(); }

void Quit() { g_quitRequested = true; }
void WithdrawQuit() { g_quitRequested = false; }
bool IsQuitRequested() { return g_quitRequested; }

void RequestFront() { g_frontRequested = true; }
// Reads and clears in one step, so a request made in between is not lost.
bool TakeFrontRequest() { return g_frontRequested.exchange(false); }

Event<const std::string&>& LinkReceived() {
  static Event<const std::string&> event;
  return event;
}

}  // namespace dotloom::Application
