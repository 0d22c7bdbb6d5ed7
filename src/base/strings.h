// Small operations on text, and numbers read from it. None depends on the locale: case and space mean ASCII's.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
inline bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

std::string_view Trim(std::string_view text, std::string_view characters = " \t\n\v\f\r");
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

enum class EmptyParts { Keep, Skip };
std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty = EmptyParts::Keep);
std::string Join(std::span<const std::string> parts, std::string_view separator);

// The whole text as a finite decimal number that fits T. Surrounding space and a plus sign are allowed.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text with each character that could end a line or steer a terminal written out as an escape: the C0 and C1
// controls, DEL, the line and paragraph separators, and bytes that are no UTF-8. For text from outside that is logged.
std::string EscapeControls(std::string_view text);
// The text with the user name and password taken out of every address in it ("http://user:secret@host/" gives
// "http://host/"), so that an address can be logged or reported.
std::string WithoutCredentials(std::string_view text);

// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace dotloom
