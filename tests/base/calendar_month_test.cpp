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
  DateThemedEvent(event, march);
  EXPECT_EQ(event["NameEvent"], "ocean_203003");
  EXPECT_EQ(event["TimeToStart"], "03/01/2030 00:00:00");
  EXPECT_EQ(event["TimeToFinish"], "04/01/2030 00:00:00");
  DateThemedEvent(event, march);
  EXPECT_EQ(event["NameEvent"], "ocean_203003") << "the same month keeps the same name, and so its stored values";
}

}  // namespace
}  // namespace dotloom
