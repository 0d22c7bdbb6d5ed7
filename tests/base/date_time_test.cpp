/*
 * Checks calendar arithmetic, the date texts the program accepts, and conversion between local
 * time and UTC. Parsing a text with a zone yields local time, so those tests first set up a clock
 * with a known offset. Invalid text gives an empty result, while arithmetic beyond the supported
 * range throws.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include "base/clock.h"

namespace dotloom {
namespace {

TEST(DateTime, FollowsTheCalendar) {
  EXPECT_EQ(DateTime(2000, 1, 1).Ticks(), 630'822'816'000'000'000);
  EXPECT_EQ(DateTime::Max().ToString("o"), "9999-12-31T23:59:59.9999999");
  EXPECT_EQ(DateTime::Min().ToString(), "01/01/0001 00:00:00");
  EXPECT_EQ(DateTime::FromUnixSeconds(1'682'924'520).ToString("r"), "Mon, 01 May 2023 07:02:00 GMT");
  // February 2024 has no day 31, so the day drops to 29.
  EXPECT_EQ(DateTime(2024, 3, 31, 5).AddMonths(-1), DateTime(2024, 2, 29, 5));
  EXPECT_EQ(DateTime(2023, 12, 31).AddMonths(2).ToDayNumber(), 20240229);
  // The year 2100 is divisible by 100 but not by 400, so it has no 29 February.
  EXPECT_FALSE(DateTime::FromDayNumber(21000229));
  EXPECT_THROW(DateTime::Min().AddDays(-1), std::out_of_range);
  EXPECT_THROW(DateTime::Min().AddMonths(-1), std::out_of_range);
  EXPECT_THROW(TimeSpan::FromDays(1e30), std::out_of_range);
}

TEST(DateTime, ReadsStoredAndServedForms) {
  const ManualClock clock(DateTime(2024, 1, 1), TimeSpan::FromHours(-3.5));
  // At 3.5 hours behind UTC, 01:00+02:00 is 23:00 UTC on the 8th and so 19:30 local. The last case
  // would fall before year 1 and stops at the minimum. Texts without a zone stay as written and
  // get no offset.
  const std::pair<const char*, const char*> cases[] = {
      {"03/09/2024 17:05:06", "2024-03-09T17:05:06.0000000"},
      {" 3/9/2024 12:05 AM ", "2024-03-09T00:05:00.0000000"},
      {"2024-03-09", "2024-03-09T00:00:00.0000000"},
      {"2024-03-09T17:05:06.25Z", "2024-03-09T13:35:06.2500000-03:30"},
      {"2024-03-09T01:00+02:00", "2024-03-08T19:30:00.0000000-03:30"},
      {"Sat, 09 Mar 2024 17:05:06 GMT", "2024-03-09T13:35:06.0000000-03:30"},
      {"Sunday, 06-Nov-94 08:49:37 GMT", "1994-11-06T05:19:37.0000000-03:30"},
      {"0001-01-01T00:00:00.0000000Z", "0001-01-01T00:00:00.0000000-03:30"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(DateTime::Parse(text).value().ToString("o"), expected);
  for (const char* text : {"", "soon", "02/30/2024", "2024-03-09T24:00", "2024-03-09 x", "2024-03-09T01:00+99"}) {
    EXPECT_FALSE(DateTime::Parse(text)) << text;
  }
  EXPECT_EQ(DateTime::ParseExact("20240309170506", "yyyyMMddHHmmss"), DateTime(2024, 3, 9, 17, 5, 6));
  EXPECT_FALSE(DateTime::ParseExact("2024-3-9", "yyyy-MM-dd"));
}

TEST(Clock, LocalTimeFollowsTheZoneAcrossADaylightSavingChange) {
  const DateTime change(2024, 3, 31, 1);
  ManualClock clock(change.AddMinutes(-30));
  Clock::SetTimeZone([=](DateTime utc) { return TimeSpan::FromHours(utc < change ? 1 : 2); });
  // The clock starts at 00:30 UTC, shown as 01:30. An hour later the offset is 2, so 03:30 follows
  // and the local hour 2 is skipped.
  for (const int localHour : {1, 3}) {
    EXPECT_EQ(Clock::Now(), DateTime(2024, 3, 31, localHour, 30));
    EXPECT_EQ(Clock::Now().ToUtc(), Clock::UtcNow());
    clock.Advance(TimeSpan::FromHours(1));
  }
}

TEST(TimeSpan, TextComesBackTheSame) {
  for (const char* text : {"00:00:05", "-00:01:00", "3.04:05:06.0070000"})
    EXPECT_EQ(TimeSpan::Parse(text)->ToString(), text);
  EXPECT_EQ(TimeSpan::Parse("1.02:03"), TimeSpan::FromMinutes(26 * 60 + 3));
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the backslashes mark characters to be copied
  // as they are.
  EXPECT_EQ(TimeSpan::FromSeconds(3725).ToString(R"(h\h\ mm\:ss)"), "1h 02:05");
  for (const char* text : {"", "25:00", "1:2:3:4"}) EXPECT_FALSE(TimeSpan::Parse(text)) << text;
}

}  // namespace
}  // namespace dotloom
