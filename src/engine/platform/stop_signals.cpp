/*
 * The signal handler does nothing but set an atomic flag, which stays set once raised.
 */
#include "engine/platform/stop_signals.h"

#include <atomic>
#include <csignal>

namespace dotloom::StopSignals {
namespace {

constinit std::atomic<bool> g_received = false;

}  // namespace

void Install() {
  // The zeroed flags leave out SA_RESTART, so an interrupted read fails with EINTR.
  struct sigaction action = {};
  action.sa_handler = [](int) { g_received = true; };
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool Received() { return g_received; }

}  // namespace dotloom::StopSignals
