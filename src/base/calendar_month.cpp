#include "base/calendar_month.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace dotloom {
namespace {
constexpr std::string_view kEventTimePattern = "MM/dd/yyyy HH:mm:ss";
}  // namespace

CalendarMonth CalendarMonth::Of(DateTime day) {
  const DateTime start(day.Year(), day.Month(), 1);
  return {start, start.AddMonths(1), fmt::format("{:04}{:02}", day.Year(), day.Month())};
}

void DateThemedEvent(Json& definition, const CalendarMonth& month) {
  definition["NameEvent"] = definition.value("NameEvent", std::string()) + "_" + month.name;
  definition["TimeToStart"] = month.start.ToString(kEventTimePattern);
  definition["TimeToFinish"] = month.finish.ToString(kEventTimePattern);
}

}  // namespace dotloom
