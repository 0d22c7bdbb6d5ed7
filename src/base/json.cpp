/*
 * Wraps nlohmann's parser and getters so that bad text gives a JsonError or nothing, and a value
 * is converted only after its type and range were checked. ParseJson counts the nesting before the
 * recursive work starts, and TryParseJson turns its error into an empty optional. JsonAs is the
 * one place that converts; the header's member templates combine it with FindMember.
 */
#include "base/json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace dotloom {
namespace {

// Copying and printing a value recurse, so a deep one would overflow the stack.
constexpr int kMaxDepth = 128;
constexpr int kIndent = 2;

void CheckDepth(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Skips the escaped character, so that the quote in \" does not end the string and a bracket
    // after it is not counted.
    if (c == '\\') ++i;
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    depth += (c == '[' || c == '{') - (c == ']' || c == '}');
    if (depth > kMaxDepth) throw JsonError("The JSON text is nested too deeply");
  }
}

template <class T, class Stored>
std::optional<T> Narrowed(Stored value) {
  return std::in_range<T>(value) ? std::optional(static_cast<T>(value)) : std::nullopt;
}

template <class T>
std::optional<T> AsInteger(const Json& value) {
  if (value.is_number_unsigned()) return Narrowed<T>(value.get<uint64_t>());
  if (value.is_number_integer()) return Narrowed<T>(value.get<int64_t>());
  if (!value.is_number_float()) return std::nullopt;
  const double number = value.get<double>();
  // Lets 3.0 pass as 3 and refuses 2.5. NaN fails the first test, since it equals nothing;
  // infinity and anything from 2^63 up fail the second, before a cast that would be undefined.
  if (number != std::trunc(number) || std::abs(number) >= 0x1p63) return std::nullopt;
  return Narrowed<T>(static_cast<int64_t>(number));
}

}  // namespace

Json ParseJson(std::string_view text) {
  CheckDepth(text);
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    throw JsonError(error.what());
  }
}

std::optional<Json> TryParseJson(std::string_view text) {
  try {
    return std::make_optional(ParseJson(text));
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string ToJsonText(const Json& value, bool indented) {
  // An indent of -1 writes everything on one line. The replacing handler matters because dump
  // would by default throw on broken UTF-8.
  return value.dump(indented ? kIndent : -1, ' ', false, Json::error_handler_t::replace);
}

const Json* FindMember(const Json& object, std::string_view key) {
  const auto member = object.find(key);
  return member == object.end() || member->is_null() ? nullptr : &*member;
}

template <class T>
std::optional<T> JsonAs(const Json& value) {
  bool fits = false;
  if constexpr (std::is_same_v<T, bool>) {
    fits = value.is_boolean();
  } else if constexpr (std::is_integral_v<T>) {
    return AsInteger<T>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    // Compared as a double, so 1e39 is refused for a float and not converted out of range.
    fits = value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<T>::max();
  } else {
    fits = value.is_string();
  }
  return fits ? std::optional(value.get<T>()) : std::nullopt;
}

// The template's body is visible only here, so each type that callers use needs its own line; any
// other T fails to link.
template std::optional<bool> JsonAs(const Json&);
template std::optional<int> JsonAs(const Json&);
template std::optional<int64_t> JsonAs(const Json&);
template std::optional<float> JsonAs(const Json&);
template std::optional<double> JsonAs(const Json&);
template std::optional<std::string> JsonAs(const Json&);

}  // namespace dotloom
