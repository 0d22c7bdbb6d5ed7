#include "base/calendar_month.h"

#include <fmt/format.h>
#include <algorithm>
#include <nlohmann/json.hpp>

namespace dotloom {
namespace {
constexpr std::string_view kEventTimePattern = "MM/dd/yyyy HH:mm:ss";
constexpr std::string_view kOpsTimePattern = "yyyy-MM-ddTHH:mm:ss";
constexpr size_t kMonthNameLength = 6;  // "yyyyMM"

// The name without the month that an earlier dating gave it.
std::string UndatedName(std::string name) {
  const size_t suffix = kMonthNameLength + 1;
  if (name.size() > suffix && name[name.size() - suffix] == '_' &&
      std::all_of(name.end() - kMonthNameLength, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    name.resize(name.size() - suffix);
  }
  return name;
}
}  // namespace

CalendarMonth CalendarMonth::Of(DateTime day) {
  const DateTime start(day.Year(), day.Month(), 1);
  return {start, start.AddMonths(1), fmt::format("{:04}{:02}", day.Year(), day.Month())};
}

void DateThemedEvent(Json& definition, const CalendarMonth& month) {
  definition["NameEvent"] = UndatedName(definition.value("NameEvent", std::string())) + "_" + month.name;
  definition["TimeToStart"] = month.start.ToString(kEventTimePattern);
  definition["TimeToFinish"] = month.finish.ToString(kEventTimePattern);
}

void DateOpsEvents(Json& windows, const CalendarMonth& month) {
  if (!windows.is_array()) return;
  for (Json& window : windows) {
    if (!window.is_object()) continue;
    window["TimeToStart"] = month.start.ToString(kOpsTimePattern);
    window["TimeToFinish"] = month.finish.AddSeconds(-1).ToString(kOpsTimePattern);
  }
}

}  // namespace dotloom
