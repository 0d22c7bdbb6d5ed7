#include "game/catalogue/content_failure_log.h"

#include <set>
#include <string>

#include "base/log.h"
#include "engine/net/http_message.h"
#include "engine/net/network.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

constexpr int kFirstRedirect = 300;
constexpr int kFirstError = 400;

std::set<std::string, std::less<>>& Reported() {
  static std::set<std::string, std::less<>> reported;
  [[maybe_unused]] static const bool resetsWithWorld = ResetWithWorld([] { reported.clear(); });
  return reported;
}

}  // namespace

void ContentFailureLog::Report(std::string_view file, std::string_view kind, std::string_view reason) {
  // The key holds a character that no address or path holds, so that no file and kind run into another's.
  if (!Reported().insert(std::string(file) + '\n' + std::string(kind)).second) return;
  Log::Warning("Content failed: " + std::string(file) + ": " + std::string(reason));
}

void ContentFailureLog::ReportTransfer(std::string_view file, std::string_view step, const HttpResponse& response) {
  if (Network::IsOffline()) return;                     // Then every request fails, which says nothing of the server.
  if (response.result == HttpResult::TooLarge) return;  // Refused past its cap, which has had its line already.
  const std::string what(step);
  if (response.status >= kFirstRedirect && response.status < kFirstError) {
    Report(file, what + " redirect",
           what + " was redirected to no file (HTTP " + std::to_string(response.status) + ")");
  } else if (response.result == HttpResult::ErrorStatus) {
    const std::string status = "HTTP " + std::to_string(response.status);
    Report(file, what + " " + status, what + " answered " + status);
  } else if (!response.Succeeded()) {
    Report(file, what + " " + std::to_string(static_cast<int>(response.result)), what + " failed: " + response.error);
  }
}

}  // namespace dotloom
