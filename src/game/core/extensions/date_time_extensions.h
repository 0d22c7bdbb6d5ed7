// Months, weeks and runs of days, for the calendars.
#pragma once

#include <span>
#include <vector>

#include "base/date_time.h"

namespace dotloom::DateTimeExtensions {

// Midnight on the first of the date's month.
DateTime ToYM(DateTime date);
bool IsMonthBetweenMonths(DateTime month, DateTime startMonth, DateTime endMonth);

// In the locale that the game was started with.
DayOfWeek FirstDayOfWeek();
DayOfWeek Next(DayOfWeek day);
// The start of the week after the date's, at the same time of day.
DateTime GetWeekOfMonth(DateTime date);

// The runs of two or more neighbours in which each date comes a day after the one before.
std::vector<std::vector<DateTime>> GetOrderedPeriodsWithDifferenceInDay(std::span<const DateTime> dates);

}  // namespace dotloom::DateTimeExtensions
