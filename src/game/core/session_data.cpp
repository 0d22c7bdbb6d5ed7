/*
 * Keeps the event banner's look for the life of the process and turns a dotted version into one
 * comparable integer.
 */
#include "game/core/session_data.h"

#include <charconv>
#include <optional>

#include "engine/platform/application.h"

namespace dotloom {
namespace {
std::optional<dotloom::EventBannerData> s_eventBannerData;
}

const dotloom::EventBannerData& SessionData::EventBannerData() {
  if (!s_eventBannerData) s_eventBannerData = dotloom::EventBannerData::Default();
  // The reference stays valid after SetEventBannerData, which assigns into the same optional, so a
  // holder sees the new look.
  return *s_eventBannerData;
}

void SessionData::SetEventBannerData(dotloom::EventBannerData data) { s_eventBannerData = data; }

int SessionData::GetCurrentAppVersion() { return VersionNumber(Application::Version()); }

int SessionData::VersionNumber(std::string_view version) {
  std::string digits;
  for (const char c : version) {
    if (c != '.') digits += c;
  }
  if (digits.size() == 2) digits += '0';
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole string must parse: "5.2b" leaves "52b", where parsing stops at the b, so the result
  // is 0. A number too large for int gives 0 as well.
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? number : 0;
}

}  // namespace dotloom
