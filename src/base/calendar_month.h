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

// A list of live-ops event windows running through the month, each from its first moment to its last. The names stay
// as they are: an event's name is its folders and its files on the server. What is no list of objects is left as it is.
void DateOpsEvents(Json& windows, const CalendarMonth& month);

}  // namespace dotloom
