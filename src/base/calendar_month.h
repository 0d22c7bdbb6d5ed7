// A month of the calendar as a time window with a stable name, for content that comes round every month.
#pragma once

#include <string>

#include "base/date_time.h"
#include "base/json.h"

namespace dotloom {

struct CalendarMonth {
  DateTime start;    // The first day at midnight.
  DateTime finish;   // The next month's first day at midnight.
  std::string name;  // "yyyyMM".

  static CalendarMonth Of(DateTime day);
};

// A themed event's definition running through the month: its times are the month's and its name gains the month's,
// so that each month's event keeps stored values of its own. A definition dated before is dated afresh, its name
// keeping one month only.
void DateThemedEvent(Json& definition, const CalendarMonth& month);

}  // namespace dotloom
