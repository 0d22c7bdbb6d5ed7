#include "game/liveops/services/ops_server_config.h"

#include <nlohmann/json.hpp>

#include "base/files.h"

namespace dotloom {
namespace {

constexpr std::string_view kDatePattern = "yyyy-MM-ddTHH:mm:ss";

std::optional<OpsEventType> ReadEventType(const Json& value) {
  if (const auto number = JsonAs<int>(value)) {
    if (*number == static_cast<int>(OpsEventType::PFH)) return OpsEventType::PFH;
  }
  if (const auto name = JsonAs<std::string>(value); name == "PFH") return OpsEventType::PFH;
  return std::nullopt;
}

std::optional<DateTime> ReadDate(const Json& object, std::string_view key) {
  const auto text = GetMember<std::string>(object, key);
  if (!text) return std::nullopt;
  const auto date = DateTime::Parse(*text);
  return date ? std::optional(date->WithKind(DateTimeKind::Unspecified)) : std::nullopt;
}

}  // namespace

bool OpsServerConfig::Equals(const OpsServerConfig* other) const {
  if (!other) return false;
  if (other == this) return true;
  return EventType == other->EventType && TimeToStart == other->TimeToStart && TimeToFinish == other->TimeToFinish &&
         NameEvent == other->NameEvent;
}

std::string EventPrefix(std::string_view name) { return std::string(name.substr(0, name.find('_'))); }

bool IsSafeEventName(std::string_view name) { return IsSafeFileName(name) && IsSafeFileName(EventPrefix(name)); }

std::shared_ptr<OpsServerConfig> OpsServerConfigConverter::Read(const Json& object) {
  const Json* type = FindMember(object, "EventType");
  if (!type || ReadEventType(*type) != OpsEventType::PFH) return nullptr;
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

Json OpsServerConfigConverter::Write(const OpsServerConfig& config) {
  return Json{{"EventType", static_cast<int>(config.EventType)},
              {"TimeToStart", config.TimeToStart.ToString(kDatePattern)},
              {"TimeToFinish", config.TimeToFinish.ToString(kDatePattern)},
              {"NameEvent", config.NameEvent}};
}

std::optional<std::vector<std::shared_ptr<OpsServerConfig>>> OpsServerConfigConverter::DeserializeEventsConfig(
    std::string_view text) {
  const auto json = TryParseJson(text);
  if (!json || !json->is_array()) return std::nullopt;
  std::vector<std::shared_ptr<OpsServerConfig>> configs;
  for (const Json& element : *json) {
    if (auto config = Read(element)) configs.push_back(std::move(config));
  }
  return configs;
}

Json OpsServerConfigConverter::WriteList(const std::vector<std::shared_ptr<OpsServerConfig>>& configs) {
  Json list = Json::array();
  for (const auto& config : configs) {
    if (config) list.push_back(Write(*config));
  }
  return list;
}

}  // namespace dotloom
