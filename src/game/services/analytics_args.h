// The parameters of one analytics event: named texts in the order they were first set, and the JSON text they are
// sent as. Every value goes out as a JSON string, numbers and truth values included.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum_names.h"

namespace dotloom {

// A value's text as the events write it: decimal integers, "True" or "False", an enumerator's name, a text as it is,
// and an absent text as the empty one.
inline std::string AnalyticsText(std::string value) { return value; }
inline std::string AnalyticsText(std::string_view value) { return std::string(value); }
inline std::string AnalyticsText(const char* value) { return value ? value : ""; }
inline std::string AnalyticsText(bool value) { return value ? "True" : "False"; }
inline std::string AnalyticsText(const std::optional<std::string>& value) { return value.value_or(""); }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string AnalyticsText(T value) {
  return std::to_string(value);
}
template <NamedEnum E>
std::string AnalyticsText(E value) {
  return EnumName(value);
}

class AnalyticsArgs {
 public:
  using Entry = std::pair<std::string, std::string>;

  // A key set again keeps its first place and takes the new value.
  template <class T>
  AnalyticsArgs& Set(std::string key, const T& value) {
    return Put(std::move(key), AnalyticsText(value));
  }

  bool Empty() const { return m_entries.empty(); }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Null when the key was never set.
  const std::string* Find(std::string_view key) const;

 private:
  AnalyticsArgs& Put(std::string key, std::string value);

  std::vector<Entry> m_entries;
};

namespace JsonEscapeTool {
// Quotation mark, backslash, slash, backspace, form feed, line feed, carriage return and tab become a backslash pair;
// every other character passes unchanged.
std::string EscapeCharacters(std::string_view text);
}  // namespace JsonEscapeTool

// {"key":"value",...} with no blanks and escaped values; none for no parameters. Keys are the program's own words and
// are written as they are.
std::optional<std::string> DictionaryToJson(const AnalyticsArgs& args);

}  // namespace dotloom
