// The saved state of the glitter test ("glitter.sav"), and the configuration in force that is made of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/json.h"
#include "game/core/storage/serializer.h"

namespace dotloom {

class GlitterData : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "GlitterData";
  static constexpr int32_t kDefaultWinner = 2;
  static constexpr int64_t kDefaultStartTs = 1682924520;   // 2023-05-01 07:02:00 UTC
  static constexpr int64_t kDefaultFinishTs = 1696194000;  // 2023-10-01 21:00:00 UTC

  void Describe(Nrbf::Members& members) override {
    members.Field("GlitterType", GlitterType);
    members.Field("GlitterTypeWinner", GlitterTypeWinner);
    members.Field("GlitterStartTs", GlitterStartTs);
    members.Field("GlitterFinishTs", GlitterFinishTs);
    members.Field("Timestamp", Timestamp);
  }

  static std::shared_ptr<GlitterData> GetDefault() { return std::make_shared<GlitterData>(); }
  // False, with no record, when the file did not read back; `error` then says why.
  static bool TryLoad(const std::string& path, std::shared_ptr<GlitterData>& record, std::exception_ptr& error) {
    error = nullptr;
    record = Serializer::LoadFromFile<GlitterData>(path, &error, /*oldVersionBinder=*/true);
    if (error) record = nullptr;
    return record != nullptr;
  }
  bool Save(const std::string& path) const { return Serializer::SaveToFile(path, *this); }

  // Everything but the time stamp.
  void SetDefaultData();
  void UpdateTimestamp();

  int32_t GlitterType = 0;
  std::optional<int32_t> GlitterTypeWinner = kDefaultWinner;
  std::optional<int64_t> GlitterStartTs = kDefaultStartTs;
  std::optional<int64_t> GlitterFinishTs = kDefaultFinishTs;
  int32_t Timestamp = 0;  // Seconds since 1970, of the last change.
};
DOTLOOM_RECORD(GlitterData)

enum class GlitterConfigType { None = 0, Server = 1, Local = 2 };

// The glitter test as this run applies it. Dates are UTC wall-clock times kept without a zone.
struct GlitterConfig {
  GlitterConfig() = default;
  explicit GlitterConfig(const GlitterData& data);

  GlitterConfigType ConfigType = GlitterConfigType::None;
  int32_t GlitterType = 0;
  std::optional<DateTime> GlitterDateStart;
  std::optional<DateTime> GlitterDateFinish;
  std::optional<int32_t> GlitterTypeWinner;
};

// The remote record under the key "glitter"; every member may be missing.
struct GlitterRemoteConfig {
  std::optional<int32_t> glitter_type;
  std::optional<int32_t> glitter_type_winner;
  std::optional<int64_t> glitter_date_start;
  std::optional<int64_t> glitter_date_finish;

  // None when the value is no object; a member of the wrong type counts as missing.
  static std::optional<GlitterRemoteConfig> FromJson(const Json& object);
};

// Epoch seconds as the UTC wall-clock time of that instant, without a zone.
std::optional<DateTime> GlitterDateFromSeconds(std::optional<int64_t> seconds);
// The reverse, whole seconds, truncated.
int64_t GlitterDateToSeconds(const DateTime& date);

}  // namespace dotloom
