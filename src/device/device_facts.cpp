/*
 * Overlays an optional file on the facts built into the program and looks facts up by path. Load
 * parses the embedded text, then the override, and hands both to Merge, which copies the shipped
 * facts and lets MergeInto walk the override. That walk builds the slash-separated path that the
 * error messages and the list of open objects go by. Find steps down the result with the same kind
 * of path.
 */
#include "device/device_facts.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/embedded_files.h"

namespace dotloom::DeviceFacts {
namespace {

constexpr char kShippedFile[] = "device.json";
// Where the members are whatever the game's features name, not the device's own facts.
constexpr std::string_view kOpenObjects[] = {"remote", "ab/groups"};

// Integers and floats count as one kind, so an override may put 0.5 where the device ships 1.
std::string_view KindOf(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    default: return "null";
  }
}

bool IsOpen(const std::string& path) { return std::ranges::find(kOpenObjects, path) != std::end(kOpenObjects); }

void MergeInto(Json& target, const Json& override, const std::string& path, std::string_view source) {
  for (const auto& [key, value] : override.items()) {
    const std::string here = path.empty() ? key : fmt::format("{}/{}", path, key);
    if (!target.contains(key)) {
      if (!IsOpen(path)) throw std::runtime_error(fmt::format("{}: the device has no fact \"{}\"", source, here));
      target[key] = value;
      continue;
    }
    Json& shipped = target[key];
    // A fact that is null when shipped may be given any value.
    if (!shipped.is_null() && KindOf(shipped) != KindOf(value)) {
      throw std::runtime_error(
          fmt::format("{}: \"{}\" should be {}, not {}", source, here, KindOf(shipped), KindOf(value)));
    }
    // Known objects are merged member by member, so an override names only what it changes. An
    // open one takes each member whole and unchecked: a nested object under "remote" replaces the
    // shipped one of that name instead of merging with it.
    if (shipped.is_object() && !IsOpen(here)) {
      MergeInto(shipped, value, here, source);
    } else if (shipped.is_object()) {
      for (const auto& [member, memberValue] : value.items()) shipped[member] = memberValue;
    } else {
      shipped = value;
    }
  }
}

}  // namespace

Json Merge(const Json& shipped, const Json& override, std::string_view source) {
  if (!override.is_object()) throw std::runtime_error(fmt::format("{}: it is not a JSON object", source));
  Json merged = shipped;
  MergeInto(merged, override, "", source);
  return merged;
}

Json Load(const std::filesystem::path& overrideFile) {
  const std::optional<Bytes> shippedText = EmbeddedFiles::Source()->Read(kShippedFile);
  if (!shippedText) throw std::runtime_error("the game's device.json is missing");
  const Json shipped = ParseJson(AsText(*shippedText));
  // An empty path means that there is no override; a path that is given must lead to a readable
  // file.
  if (overrideFile.empty()) return shipped;
  const std::string source = overrideFile.string();
  const std::optional<Bytes> text = TryReadFile(overrideFile);
  if (!text) throw std::runtime_error(fmt::format("{}: it cannot be read", source));
  std::optional<Json> override;
  try {
    override = ParseJson(AsText(*text));
  } catch (const JsonError& error) {
    throw std::runtime_error(fmt::format("{}: it is not valid JSON ({})", source, error.what()));
  }
  return Merge(shipped, *override, source);
}

const Json* Find(const Json& facts, std::string_view path) {
  const Json* here = &facts;
  // Takes one step per turn: "ads/rewarded/fill" looks up "ads", then "rewarded", then "fill". An
  // empty path gives facts itself. The pointer leads into facts, so it holds only while that
  // object lives unchanged.
  while (!path.empty()) {
    const size_t slash = path.find('/');
    here = FindMember(*here, path.substr(0, slash));
    if (!here) return nullptr;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return here;
}

}  // namespace dotloom::DeviceFacts
