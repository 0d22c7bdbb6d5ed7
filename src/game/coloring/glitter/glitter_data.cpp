/*
 * Turns the saved glitter record into the dated configuration the game applies, resets and stamps
 * that record, and reads its remote counterpart from JSON. A missing date stays missing on the way
 * rather than becoming 1970, so a configuration without a finish can be told from one that ended
 * long ago.
 */
#include "game/coloring/glitter/glitter_data.h"

#include "base/clock.h"

namespace dotloom {

void GlitterData::SetDefaultData() {
  const GlitterData defaults;
  GlitterType = defaults.GlitterType;
  GlitterTypeWinner = defaults.GlitterTypeWinner;
  GlitterStartTs = defaults.GlitterStartTs;
  GlitterFinishTs = defaults.GlitterFinishTs;
}

void GlitterData::UpdateTimestamp() { Timestamp = static_cast<int32_t>(Clock::UtcNow().ToUnixSeconds()); }

std::optional<DateTime> GlitterDateFromSeconds(std::optional<int64_t> seconds) {
  if (!seconds) return std::nullopt;
  return DateTime::FromUnixSeconds(*seconds).WithKind(DateTimeKind::Unspecified);
}

int64_t GlitterDateToSeconds(const DateTime& date) {
  // Integer division drops the fraction toward zero: 1.9 seconds after the epoch gives 1.
  return (date.Ticks() - DateTime::UnixEpoch().Ticks()) / TimeSpan::FromSeconds(1).Ticks();
}

GlitterConfig::GlitterConfig(const GlitterData& data)
    : ConfigType(GlitterConfigType::Local),
      GlitterType(data.GlitterType),
      GlitterDateStart(GlitterDateFromSeconds(data.GlitterStartTs)),
      GlitterDateFinish(GlitterDateFromSeconds(data.GlitterFinishTs)),
      GlitterTypeWinner(data.GlitterTypeWinner) {}

std::optional<GlitterRemoteConfig> GlitterRemoteConfig::FromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  auto integer = [&object](const char* name) -> std::optional<int64_t> {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
  };
  // A number beyond 32 bits becomes missing rather than wrapping: cast directly, 4294967297 would
  // arrive as 1 and pass for a real type.
  auto narrow = [](std::optional<int64_t> value) -> std::optional<int32_t> {
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*value);
  };
  GlitterRemoteConfig config;
  config.glitter_type = narrow(integer("glitter_type"));
  config.glitter_type_winner = narrow(integer("glitter_type_winner"));
  config.glitter_date_start = integer("glitter_date_start");
  config.glitter_date_finish = integer("glitter_date_finish");
  return config;
}

}  // namespace dotloom
