// A monthly event's window and name, also when a definition that was dated already is dated again.
#include "base/calendar_month.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace dotloom {
namespace {

TEST(CalendarMonthTest, DatesAnEventToTheMonthAndRedatesOneDatedBeforeUnderOneMonthOnly) {
  const CalendarMonth march = CalendarMonth::Of(DateTime(2030, 3, 5, 12, 0, 0));
  Json event = {{"NameEvent", "ocean"}};
  DateThemedEvent(event, CalendarMonth::Of(DateTime(2026, 12, 10)));
  EXPECT_EQ(event["NameEvent"], "ocean_202612");
  // The old month is replaced, not added to: ocean_202612 becomes ocean_203003, with no second
  // suffix.
  DateThemedEvent(event, march);
  EXPECT_EQ(event["NameEvent"], "ocean_203003");
  EXPECT_EQ(event["TimeToStart"], "03/01/2030 00:00:00");
  // The window ends at the first moment of the next month, unlike the live-ops windows below,
  // which end on the last second of their own month.
  EXPECT_EQ(event["TimeToFinish"], "04/01/2030 00:00:00");
  DateThemedEvent(event, march);
  EXPECT_EQ(event["NameEvent"], "ocean_203003") << "the same month keeps the same name, and so its stored values";
}

TEST(CalendarMonthTest, DatesLiveOpsWindowsToTheWholeMonthKeepingTheirNames) {
  // The list mixes a window with old dates, an entry that is not an object and a window without
  // dates. The last must gain both times.
  Json windows = Json::parse(R"([
    {"EventType": 1, "TimeToStart": "2026-12-28T00:00:00", "TimeToFinish": "2027-01-27T23:59:59", "NameEvent": "pfh_a"},
    "no window", {"EventType": 1, "NameEvent": "pfh_b"}])");
  DateOpsEvents(windows, CalendarMonth::Of(DateTime(2028, 2, 10, 9, 0, 0)));
  for (const int i : {0, 2}) {
    EXPECT_EQ(windows[i]["TimeToStart"], "2028-02-01T00:00:00") << i;
    EXPECT_EQ(windows[i]["TimeToFinish"], "2028-02-29T23:59:59") << i << ": a leap year's February";
  }
  EXPECT_EQ(windows[0]["NameEvent"], "pfh_a") << "its folders on the device and the server";
  EXPECT_EQ(windows[1], "no window");
  // An object in place of a list is left as it is, without an error.
  Json notAList = {{"NameEvent", "pfh_a"}};
  DateOpsEvents(notAList, CalendarMonth::Of(DateTime(2028, 2, 10)));
  EXPECT_FALSE(notAList.contains("TimeToStart"));
}

}  // namespace
}  // namespace dotloom
