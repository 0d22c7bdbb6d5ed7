// One live-ops event's record on the content server, the live-ops constants, and the check that an event's name
// may become its folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"

namespace dotloom {

enum class OpsEventType : int32_t { PFH = 1 };

// Abstract: each event type has a record class of its own.
class OpsServerConfig {
 public:
  virtual ~OpsServerConfig() = 0;

  OpsEventType EventType = OpsEventType::PFH;
  DateTime TimeToStart;   // Included.
  DateTime TimeToFinish;  // Included.
  std::string NameEvent;  // The event's identity, its folders and its file names.

  // Same type, window and name.
  virtual bool Equals(const OpsServerConfig* other) const;
  // Both ends included, on plain date-time values.
  bool Contains(DateTime now) const { return !(now < TimeToStart) && !(now > TimeToFinish); }
};

inline OpsServerConfig::~OpsServerConfig() = default;

class PfhServerConfig : public OpsServerConfig {};

// An event's name becomes folders that are deleted whole, so it and the part before its first "_" must each name
// one file and nothing else.
bool IsSafeEventName(std::string_view name);
// The part of the name before its first "_", all of it without one.
std::string EventPrefix(std::string_view name);

namespace OpsServerConfigConverter {
// None for an unknown event type, a missing field, a name that is not safe, or an element that does not read.
std::shared_ptr<OpsServerConfig> Read(const Json& object);
Json Write(const OpsServerConfig& config);
// None when the text is no JSON list or one of its elements does not read (no object, a date that is no date);
// elements that give no config are left out.
std::optional<std::vector<std::shared_ptr<OpsServerConfig>>> DeserializeEventsConfig(std::string_view text);
Json WriteList(const std::vector<std::shared_ptr<OpsServerConfig>>& configs);
}  // namespace OpsServerConfigConverter

namespace OpsConstants {
inline constexpr char OpsEventsConfigsDateKey[] = "opsEventsConfigsDate";
inline constexpr char OpsFolderName[] = "ops_events";
inline constexpr char OpsConfigPath[] = "ops_events/config.json";
inline constexpr char PfhOpsFolderName[] = "pfh";
inline constexpr char BannerBundleFormatAndroid[] = "banner_{0}.top_banner_gp";
inline constexpr char BalanceBundleFormatAndroid[] = "balance_{0}.balance_gp";
inline constexpr char BannerBundleFormatIOS[] = "banner_{0}.top_banner";
inline constexpr char BalanceBundleFormatIOS[] = "balance_{0}.balance";
inline constexpr char LibraryFilename[] = "images.json";
inline constexpr char FileUpdateDatesName[] = "last_dates.json";
inline constexpr char OpsLocalEventConfigFilename[] = "config.json";
inline constexpr char PfhTutorialCompletedKey[] = "pfh_tutorial_completed";
inline constexpr char PfhFingerTutorialCompletedKey[] = "pfh_finger_tutorial_completed";
}  // namespace OpsConstants

}  // namespace dotloom
