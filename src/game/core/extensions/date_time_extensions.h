// Months, weeks and runs of days, for the calendars.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace dotloom::DateTimeExtensions {

// Midnight on the first of the date's month.
DateTime ToYM(DateTime date);
bool IsMonthBetweenMonths(DateTime month, DateTime startMonth, DateTime endMonth);

// The locale that was current when the game started, which start-up keeps here. Nothing until then.
std::optional<std::string>& OriginalCultureInfo();
// In that locale, or in the current one while there is none.
DayOfWeek FirstDayOfWeek();
// The start of the week after the date's, at the same time of day.
DateTime GetWeekOfMonth(DateTime date);

// The runs of two or more neighbours in which each date comes a day after the one before.
std::vector<std::vector<DateTime>> GetOrderedPeriodsWithDifferenceInDay(std::span<const DateTime> dates);

}  // namespace dotloom::DateTimeExtensions

namespace dotloom::DayOfWeekExtensions {

DayOfWeek Next(DayOfWeek day);

}  // namespace dotloom::DayOfWeekExtensions
