// The themed event's time texts, whatever the sign of the span they are given.
#include "game/liveops/event_manager.h"

#include <gtest/gtest.h>

#include "game/ui/localization/localization_fixture.h"

namespace dotloom {
namespace {

class EventTimeTextTest : public LocalizationTest {};

TEST_F(EventTimeTextTest, ShowsTheTwoLargestPartsAndZeroOnceThePastIsReached) {
  Speak(
      "en-US",
      {{"event_format_date", "{0}d {1}h"}, {"event_format_hours", "{0}h {1}m"}, {"event_format_minuts", "{0}m {1}s"}});
  const auto span = [](double days, double hours, double minutes, double seconds) {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds);
  };
  struct Case {
    TimeSpan left;
    const char* text;
  };
  const Case cases[] = {
      {span(2, 3, 0, 0), "2d 3h"},
      {span(0, 5, 7, 0), "5h 7m"},
      {span(0, 0, 4, 9), "4m 9s"},
      {TimeSpan(), "0m 0s"},
      // Past the end every part is negative or nought, yet the text never counts below 0 nor changes its form.
      {span(0, 0, 0, -1), "0d 0h"},
      {span(0, 0, -4, 0), "0d 0h"},
      {span(-1, -2, 0, 0), "0d 0h"},
      {span(-40, 0, 0, 0), "0d 0h"},
  };
  for (const Case& c : cases) EXPECT_EQ(EventManager::GetTimeFormat(c.left), c.text) << c.left.TotalSeconds();
}

}  // namespace
}  // namespace dotloom
