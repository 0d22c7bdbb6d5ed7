#include "game/services/analytics_args.h"

#include <algorithm>
#include <array>

#include "base/strings.h"

namespace dotloom {

const std::string* AnalyticsArgs::Find(std::string_view key) const {
  const auto found = std::ranges::find(m_entries, key, &Entry::first);
  return found == m_entries.end() ? nullptr : &found->second;
}

AnalyticsArgs& AnalyticsArgs::Put(std::string key, std::string value) {
  const auto found = std::ranges::find(m_entries, key, &Entry::first);
  if (found != m_entries.end()) {
    found->second = std::move(value);
  } else {
    m_entries.emplace_back(std::move(key), std::move(value));
  }
  return *this;
}

namespace JsonEscapeTool {
namespace {

struct Escape {
  char character;
  char letter;  // Written after a backslash.
};
// Searched in this order; the first row that matches wins.
constexpr std::array<Escape, 8> CharsToEscape{{
    {'"', '"'},
    {'\\', '\\'},
    {'/', '/'},
    {'\b', 'b'},
    {'\f', 'f'},
    {'\n', 'n'},
    {'\r', 'r'},
    {'\t', 't'},
}};

const Escape* FindEscape(char character) {
  const auto found = std::ranges::find(CharsToEscape, character, &Escape::character);
  return found == CharsToEscape.end() ? nullptr : &*found;
}

}  // namespace

std::string EscapeCharacters(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char character : text) {
    if (const Escape* escape = FindEscape(character)) {
      escaped += '\\';
      escaped += escape->letter;
    } else {
      escaped += character;
    }
  }
  return escaped;
}

}  // namespace JsonEscapeTool

std::optional<std::string> DictionaryToJson(const AnalyticsArgs& args) {
  if (args.Empty()) return std::nullopt;
  std::string json = "{";
  for (const auto& [key, value] : args.Entries()) {
    if (json.size() > 1) json += ',';
    // An address may be a value, as the object of an error: its password stays on the device.
    json += '"' + key + "\":\"" + JsonEscapeTool::EscapeCharacters(WithoutCredentials(value)) + '"';
  }
  return json + '}';
}

}  // namespace dotloom
