// JSON from outside: parsing with a bounded depth, and reading members without trusting their types.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dotloom {

// Objects keep their members in the order they were read or added.
using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws JsonError.
Json ParseJson(std::string_view text);
std::optional<Json> TryParseJson(std::string_view text);
// Bytes that are not UTF-8 are replaced.
std::string ToJsonText(const Json& value, bool indented = false);

// Null when the value is no object, or the member is missing or null.
const Json* FindMember(const Json& object, std::string_view key);

// T is bool, int, int64_t, float, double or std::string. Nothing for a value of another type or one that T cannot hold.
template <class T>
std::optional<T> JsonAs(const Json& value);

// The same, but a value of another type, or one that T cannot hold, throws JsonError. Use it in place of Json::get,
// whose conversion of a number out of T's range is undefined.
template <class T>
T RequireAs(const Json& value) {
  if (auto converted = JsonAs<T>(value)) return *std::move(converted);
  throw JsonError("A value has the wrong type or is out of range");
}

template <class T>
std::optional<T> GetMember(const Json& object, std::string_view key) {
  const Json* member = FindMember(object, key);
  return member ? JsonAs<T>(*member) : std::nullopt;
}

template <class T>
T RequireMember(const Json& object, std::string_view key) {
  if (auto value = GetMember<T>(object, key)) return *std::move(value);
  throw JsonError("The member \"" + std::string(key) + "\" is missing or has the wrong type");
}

}  // namespace dotloom
