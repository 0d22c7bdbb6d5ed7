/*
 * Converts event configurations between JSON and objects, and checks the event names that become
 * folder names. Reading knows three outcomes for an element: a config, a quiet skip, or an
 * exception for one that can't be read. The list reader keeps the configs, drops the skipped
 * elements and gives up the whole list on an exception, while the single reader answers null for
 * both. What the writer produces is in the form the reader accepts, so a saved list can be loaded
 * again.
 */
#include "game/liveops/services/ops_server_config.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "base/files.h"
#include "base/strings.h"

namespace dotloom {
namespace {

constexpr std::string_view kDatePattern = "yyyy-MM-ddTHH:mm:ss";
constexpr std::string_view kDatePatternWithFraction = "yyyy-MM-ddTHH:mm:ss.fffffff";

std::optional<OpsEventType> ReadEventType(const Json& value) {
  // The type may come as a number or a name. The number form must stay readable, because Write
  // stores it that way.
  if (const auto number = JsonAs<int>(value)) {
    if (*number == static_cast<int>(OpsEventType::PFH)) return OpsEventType::PFH;
  }
  if (const auto name = JsonAs<std::string>(value); name == "PFH") return OpsEventType::PFH;
  return std::nullopt;
}

// A missing date is none; one that is there but does not read is an error. A time marked as UTC keeps its value,
// since windows are compared with the device's clock as plain values.
std::optional<DateTime> ReadDate(const Json& object, std::string_view key) {
  const Json* value = FindMember(object, key);
  if (!value) return std::nullopt;
  const auto text = JsonAs<std::string>(*value);
  if (!text) throw std::invalid_argument(std::string(key) + " is no date");
  std::string_view plain = Trim(*text);
  // Trimming comes first so that the mark is the last character. "10:00:00Z" is read as plain
  // 10:00:00, with no shift to local time.
  if (plain.ends_with('Z') || plain.ends_with('z')) plain.remove_suffix(1);
  const auto date = DateTime::Parse(plain);
  if (!date) throw std::invalid_argument(std::string(key) + " is no date: " + *text);
  return date->WithKind(DateTimeKind::Unspecified);
}

std::string DateText(DateTime date) {
  // Whole seconds use the short form; half a second past 08:30 is written as "08:30:00.5000000",
  // so the fraction isn't lost on the way through the file.
  return date.ToString(date.Ticks() % kTicksPerSecond ? kDatePatternWithFraction : kDatePattern);
}

// None for an element that gives no config; throws for one that cannot be read.
std::shared_ptr<OpsServerConfig> ReadElement(const Json& object) {
  if (!object.is_object()) throw std::invalid_argument("an event is no object");
  const Json* type = FindMember(object, "EventType");
  // The type is tested before the dates, so an event of an unknown type is skipped whatever its
  // other fields hold and can't spoil the list.
  if (!type || ReadEventType(*type) != OpsEventType::PFH) return nullptr;
  // A missing date leads to a skip below, but a malformed one throws from here and costs the
  // caller the whole list.
  const auto start = ReadDate(object, "TimeToStart");
  const auto finish = ReadDate(object, "TimeToFinish");
  auto name = GetMember<std::string>(object, "NameEvent");
  // The name becomes folders that are deleted whole.
  if (!start || !finish || !name || !IsSafeEventName(*name)) return nullptr;
  auto config = std::make_shared<PfhServerConfig>();
  config->EventType = OpsEventType::PFH;
  config->TimeToStart = *start;
  config->TimeToFinish = *finish;
  config->NameEvent = *std::move(name);
  return config;
}

}  // namespace

bool OpsServerConfig::Equals(const OpsServerConfig* other) const {
  if (!other) return false;
  if (other == this) return true;
  // Two separately read configs are equal when these four values match, so reading the same entry
  // twice gives equal objects.
  return EventType == other->EventType && TimeToStart == other->TimeToStart && TimeToFinish == other->TimeToFinish &&
         NameEvent == other->NameEvent;
}

// "autumn_2" gives "autumn". Without an underscore the search finds nothing and the whole name is
// the prefix; a leading underscore gives an empty one.
std::string EventPrefix(std::string_view name) { return std::string(name.substr(0, name.find('_'))); }

// The prefix is tested on its own because cutting changes the name: ".._x" becomes "..".
bool IsSafeEventName(std::string_view name) { return IsSafeFileName(name) && IsSafeFileName(EventPrefix(name)); }

std::shared_ptr<OpsServerConfig> OpsServerConfigConverter::Read(const Json& object) {
  try {
    // Here the caller can't tell a skipped element from an unreadable one; DeserializeEventsConfig
    // calls ReadElement directly to keep them apart.
    return ReadElement(object);
  } catch (const std::invalid_argument&) {
    return nullptr;
  }
}

Json OpsServerConfigConverter::Write(const OpsServerConfig& config) {
  return Json{{"EventType", static_cast<int>(config.EventType)},
              {"TimeToStart", DateText(config.TimeToStart)},
              {"TimeToFinish", DateText(config.TimeToFinish)},
              {"NameEvent", config.NameEvent}};
}

std::optional<std::vector<std::shared_ptr<OpsServerConfig>>> OpsServerConfigConverter::DeserializeEventsConfig(
    std::string_view text) {
  const auto json = TryParseJson(text);
  if (!json || !json->is_array()) return std::nullopt;
  std::vector<std::shared_ptr<OpsServerConfig>> configs;
  try {
    for (const Json& element : *json) {
      // Of three elements with one of unknown type, two configs remain; if that one had a known
      // type and a malformed date instead, the answer would be none.
      if (auto config = ReadElement(element)) configs.push_back(std::move(config));
    }
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // This may be empty, which differs from none: the text was a list, but no element gave a config.
  return configs;
}

Json OpsServerConfigConverter::WriteList(const std::vector<std::shared_ptr<OpsServerConfig>>& configs) {
  Json list = Json::array();
  for (const auto& config : configs) {
    // Null entries are left out, since Write needs an object to refer to.
    if (config) list.push_back(Write(*config));
  }
  return list;
}

}  // namespace dotloom
