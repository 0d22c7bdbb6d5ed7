/*
 * Compares months, finds where weeks start in a locale and splits dates into runs of consecutive
 * days, with GetWeekOfMonth taking its stopping day from FirstDayOfWeek.
 */
#include "game/core/extensions/date_time_extensions.h"

#include <unicode/ucal.h>

#include "engine/platform/application.h"

namespace dotloom::DateTimeExtensions {

DateTime ToYM(DateTime date) { return DateTime(date.Year(), date.Month(), 1); }

bool IsMonthBetweenMonths(DateTime month, DateTime startMonth, DateTime endMonth) {
  // Days are dropped on all sides and both ends count, so 31 March lies within a range ending on 1
  // March.
  return ToYM(startMonth) <= ToYM(month) && ToYM(month) <= ToYM(endMonth);
}

std::optional<std::string>& OriginalCultureInfo() {
  static std::optional<std::string> culture;
  return culture;
}

DayOfWeek FirstDayOfWeek() {
  const std::string locale = OriginalCultureInfo().value_or(Application::Locale());
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUCalendarPointer calendar(ucal_open(u"UTC", -1, locale.c_str(), UCAL_GREGORIAN, &status));
  if (U_FAILURE(status)) return DayOfWeek::Sunday;
  // ICU numbers Sunday 1, so its Monday, 2, becomes 1.
  return static_cast<DayOfWeek>(ucal_getAttribute(calendar.getAlias(), UCAL_FIRST_DAY_OF_WEEK) - UCAL_SUNDAY);
}

DateTime GetWeekOfMonth(DateTime date) {
  const DayOfWeek first = FirstDayOfWeek();
  // Stepping before testing moves a date already on the first day a full week on: with Sunday
  // first, Wednesday moves 4 days and Sunday 7.
  do {
    date = date.AddDays(1);
  } while (date.Weekday() != first);
  return date;
}

std::vector<std::vector<DateTime>> GetOrderedPeriodsWithDifferenceInDay(std::span<const DateTime> dates) {
  std::vector<std::vector<DateTime>> runs;
  for (const DateTime date : dates) {
    // Dates must ascend. Days 3, 4, 5, 8 give runs of three and one, and the single is erased
    // below; a repeated date differs by 0 and starts a new run.
    if (runs.empty() || (date - runs.back().back()).Days() != 1) runs.emplace_back();
    runs.back().push_back(date);
  }
  std::erase_if(runs, [](const auto& run) { return run.size() < 2; });
  return runs;
}

}  // namespace dotloom::DateTimeExtensions

namespace dotloom::DayOfWeekExtensions {

DayOfWeek Next(DayOfWeek day) {
  return day == DayOfWeek::Saturday ? DayOfWeek::Sunday : static_cast<DayOfWeek>(static_cast<int>(day) + 1);
}

}  // namespace dotloom::DayOfWeekExtensions
