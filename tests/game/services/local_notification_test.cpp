/*
 * Checks how local reminders are timed, thinned out, worded and handed over, with fixed December
 * 2026 moments passed in as the present. The list functions change the records they are given, so
 * a test builds a list, makes one call and compares the titles that are left. Themed reminders are
 * built from a set of event facts. The daily series goes through a helper whose text indices and
 * delivery moments live in the stored preferences, so its steps run in the order load, advance,
 * schedule.
 */
#include "game/services/local_notification.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/data_folder_fixture.h"
#include "game/liveops/themed_event.h"

namespace dotloom {
namespace {

using LocalNotification::NotificationData;
using Priority = LocalNotification::NotificationPriority;

// Time of day that a moment outside the daytime window is moved to. Other tests write the same
// moment as At(day, 18, 59), so the two must change together.
const TimeSpan kEvening = TimeSpan::FromHours(18) + TimeSpan::FromMinutes(59);

// The month is fixed to December 2026, so day must stay within 1 to 31.
DateTime At(int day, int hour, int minute = 0) { return DateTime(2026, 12, day, hour, minute); }

// Day 0 means three hours from now, while a later day keeps the present time of day. The window
// runs from 10:00 to 22:00 with both ends outside. A later day that falls too early moves to 18:59
// of its own date, and one that falls too late to 18:59 of the next: from 22:30 on December 1, day
// 1 is December 2 at 22:30 and becomes December 3 at 18:59.
TEST(LocalNotificationTime, KeepsDaytimeMomentsAndMovesTheRestToTheEvening) {
  struct Case {
    DateTime now;
    int day;
    std::optional<DateTime> expected;
  };
  const Case cases[] = {
      {At(1, 9), 0, At(1, 12)},                         // 12:00 lies inside the day.
      {At(1, 9), 1, DateTime(2026, 12, 2) + kEvening},  // 09:00 is not after 10:00.
      {At(1, 20, 30), 0, std::nullopt},                 // 23:30 is too late, and day 0 is not moved.
      {At(1, 20, 30), 3, At(4, 20, 30)},
      {At(1, 22, 30), 1, DateTime(2026, 12, 3) + kEvening},  // Too late: the evening of the next date.
      {At(1, 19), 0, std::nullopt},                          // 22:00 is not before 22:00.
      {At(1, 19), 12, At(13, 19)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalNotification::GetTimeForNotification(c.now, c.day), c.expected)
        << c.now.ToString() << " day " << c.day;
  }
}

NotificationData Record(Priority priority, DateTime moment, std::string title = {}) {
  return {.Priority = priority, .DateTime = moment, .Title = std::move(title)};
}

// Keeps the order of the records, so comparing titles also checks that the survivors stay in their
// input order.
std::vector<std::string> Titles(const LocalNotification::Records& records) {
  std::vector<std::string> titles;
  for (const auto& record : records) titles.push_back(record.Title);
  return titles;
}

// Records compete when their moments are equal. The independent one stands outside the contest: it
// neither removes the holiday record nor is removed by it. The position of the winner does not
// matter, as it comes after its rivals on December 5 and before its rival on December 7.
TEST(LocalNotificationFilter, KeepsTheHighestPriorityOfEachMoment) {
  const DateTime evening = At(5, 18, 59);
  LocalNotification::Records records = {
      Record(Priority::Daily, evening, "daily"),
      Record(Priority::Liveops1stDay, evening, "themed first day"),
      Record(Priority::Pfh1stDay, evening, "holiday first day"),  // Removes both before it.
      Record(Priority::Independent, evening, "independent"),
      Record(Priority::Daily, At(6, 12), "daily a"),
      Record(Priority::Daily, At(6, 12), "daily b"),  // Equal priorities both stay.
      Record(Priority::Liveops5DaysLeft, At(7, 18, 59), "themed"),
      Record(Priority::Daily, At(7, 18, 59), "daily later"),  // A later, lower record goes.
  };
  LocalNotification::FilterNotifications(records);
  EXPECT_EQ(Titles(records),
            (std::vector<std::string>{"holiday first day", "independent", "daily a", "daily b", "themed"}));
}

// A record due exactly now, at 19:30, counts as past and goes too. At 18:59 tomorrow the themed
// record beats the daily one, while noon has no rival. The result is not sorted by time, so 18:59
// stands before 12:00.
TEST(LocalNotificationHandOver, DropsWhatIsNoLongerAheadAfterThinningOut) {
  const DateTime now = At(5, 19, 30);
  LocalNotification::Records records = {
      Record(Priority::Pfh1DayLeft, At(4, 18, 59), "yesterday"),
      Record(Priority::Liveops1stDay, At(5, 18, 59), "this evening, gone"),  // An event that starts at 20:00.
      Record(Priority::Daily, now, "now"),
      Record(Priority::Liveops5DaysLeft, At(6, 18, 59), "tomorrow"),
      Record(Priority::Daily, At(6, 18, 59), "daily tomorrow"),
      Record(Priority::Daily, At(6, 12), "noon tomorrow"),
  };
  LocalNotification::PrepareForHandOver(records, now);
  EXPECT_EQ(Titles(records), (std::vector<std::string>{"tomorrow", "noon tomorrow"}));
}

// An emoji has to go with its whole sequence, or a stray modifier, joiner or selector would stay
// behind in the text. Spaces around it are kept, hence the leading and double spaces expected
// here. A digit goes when a keycap mark follows it, but the digits of 2026 stay.
TEST(LocalNotificationEmoji, GoWithTheirModifiersJoinersAndKeycapsAndLeaveOtherText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Come back \U0001F3A8!", "Come back !"},
      {"\U0001F44B\U0001F3FD hi", " hi"},                        // A skin tone.
      {"\U0001F469\u200D\U0001F3A8 paints", " paints"},          // A joined sequence.
      {"\U0001F1EB\U0001F1F7 Paris", " Paris"},                  // A flag.
      {"#\uFE0F\u20E3 and 1\u20E3", " and "},                    // Keycaps.
      {"I \u2764\uFE0F it, \u00A9 2026", "I  it, \u00A9 2026"},  // Only the selector makes a symbol an emoji.
      {"\u0645\u0631\u062D\u0628\u0627 ja \u3053\u3093", "\u0645\u0631\u062D\u0628\u0627 ja \u3053\u3093"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(LocalNotification::RemoveEmoji(text), expected) << text;
}

class ThemedRemindersTest : public testing::Test {
 protected:
  ThemedRemindersTest() {
    // The facts point at info in the same fixture, so a test can change either one between two
    // calls of Build. The event runs from midnight on December 10 to midnight on December 31.
    facts = {.info = &info, .completedWorks = 1, .savedInEvent = 1, .start = At(10, 0), .finish = At(31, 0)};
  }
  LocalNotification::Records Build(DateTime now) const {
    LocalNotification::Records records;
    // The text lookup hands the key back, so the titles seen by the tests are the raw strings set
    // in info.
    LocalNotification::ScheduleLiveops(records, facts, now, [](const std::string& key) { return key; });
    return records;
  }

  EventInfo info = [] {
    EventInfo event;
    event.eventPush1Title = "first";
    event.eventPush2Title = "second";
    event.eventPush3Title = "five left";
    event.eventPush4Title = "three left";
    event.eventPush5Title = "one left";
    return event;
  }();
  LocalNotification::ThemedEventFacts facts;
};

// The first evening falls on the start date. The last is December 30, one day before the finish at
// midnight on December 31.
TEST_F(ThemedRemindersTest, BuildsTheFiveEveningsOfAnEventAhead) {
  const auto records = Build(At(1, 9));
  EXPECT_EQ(Titles(records), (std::vector<std::string>{"first", "second", "five left", "three left", "one left"}));
  EXPECT_EQ(records[0].DateTime, At(10, 18, 59));
  EXPECT_EQ(records[0].Priority, Priority::Liveops1stDay);
  EXPECT_EQ(records[4].DateTime, At(30, 18, 59));
}

// The changes to the facts add up from one check to the next. Without a work saved in the event
// the last reminder goes, a complete event keeps just its first day, and with no completed works
// even that one is gone.
TEST_F(ThemedRemindersTest, LeavesOutWhatTheEventAndThePlayerRuleOut) {
  // Started this morning: no first day, though its evening is still ahead.
  EXPECT_EQ(Titles(Build(At(10, 8))), (std::vector<std::string>{"second", "five left", "three left", "one left"}));
  facts.savedInEvent = 0;
  EXPECT_EQ(Titles(Build(At(1, 9))), (std::vector<std::string>{"first", "second", "five left", "three left"}));
  facts.complete = true;
  EXPECT_EQ(Titles(Build(At(1, 9))), (std::vector<std::string>{"first"}));
  facts.completedWorks = 0;
  EXPECT_TRUE(Build(At(1, 9)).empty());
}

class DailySeriesTest : public DataFolderTest {
 protected:
  // The result differs from the key, which marks the text as found. A lookup that returns the key
  // unchanged means the text is missing.
  static std::string Texts(const std::string& key) { return "text of " + key; }
  // A table that lacks day 8's title.
  static std::string TextsWithoutDay8(const std::string& key) { return key == "pn_day8_text1" ? key : Texts(key); }
};

TEST_F(DailySeriesTest, AScheduleBuiltAtNineHasItsDaysAtNoonAndInTheEvening) {
  const DateTime nine = At(1, 9);
  NotificationHelper helper;
  helper.LoadIndexForCurrentTextNotification();
  LocalNotification::Records records;
  helper.ScheduleDaily(records, nine, Texts);

  // The series covers days 0, 1, 3, 5, 8 and 12, counted from December 1. Day 0 lands at 12:00,
  // and the others would fall at 09:00, so they move to the evening.
  const std::vector<DateTime> expected = {At(1, 12),
                                          DateTime(2026, 12, 2) + kEvening,
                                          DateTime(2026, 12, 4) + kEvening,
                                          DateTime(2026, 12, 6) + kEvening,
                                          DateTime(2026, 12, 9) + kEvening,
                                          DateTime(2026, 12, 13) + kEvening};
  ASSERT_EQ(records.size(), expected.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].DateTime, expected[i]) << i;
  // Text numbers in the keys start at one while indices start at zero, so index 0 reads text1. The
  // message uses the title's key with an underscore added.
  EXPECT_EQ(records[0].Title, "text of pn_day0_text1");
  EXPECT_EQ(records[0].Message, "text of pn_day0_text1_");
  EXPECT_EQ(ToJsonText(*records[1].UserData), R"({"day":1,"text":0,"type":"no_first"})");
  // Scheduling also stores the moment of the day's reminder, which SetIndexForNotificationMessage
  // later compares with the present to tell whether that text has gone out.
  EXPECT_EQ(ReadStoredMoment("mess12DayIndex_time"), DateTime(2026, 12, 13) + kEvening);

  // A title missing from the text table leaves its day out.
  records.clear();
  helper.ScheduleDaily(records, nine, TextsWithoutDay8);
  EXPECT_EQ(records.size(), expected.size() - 1);
  EXPECT_TRUE(std::ranges::none_of(
      records, [](const NotificationData& record) { return record.DateTime == DateTime(2026, 12, 9) + kEvening; }));
}

TEST_F(DailySeriesTest, ADeliveredTextMovesOnAndTheFirstDayWrapsAfterItsLast) {
  NotificationHelper helper;
  helper.LoadIndexForCurrentTextNotification();
  // The slots stand for days 0, 1, 3, 5, 8 and 12 in that order. They are set after loading, which
  // would replace them.
  helper.indices = {3, 3, 2, 0, 0, 0};
  for (const char* key : {"mess1DayIndex_time", "mess3DayIndex_time", "mess8DayIndex_time"}) {
    SaveNotificationTime(key, At(1, 9));
  }
  PlayerPrefsWrapper::SetString("mess5DayIndex_time", "not a moment");  // Counts as not yet passed.
  helper.SetIndexForNotificationMessage(At(2, 9));
  // The moments of days 1 and 3 have passed, so their indices go from 3 to 4 and from 2 to 3. Day
  // 0 has no stored moment in this test and keeps its 3.
  EXPECT_EQ(helper.indices, (std::vector<int>{3, 4, 3, 0, 0, 0}));
  EXPECT_FALSE(PlayerPrefsWrapper::Exists("mess8DayIndex_time"));

  LocalNotification::Records records;
  helper.ScheduleDaily(records, At(2, 9), Texts);
  EXPECT_EQ(helper.indices[1], 0);  // Wrapped, and still sent.
  EXPECT_EQ(records[1].Title, "text of pn_day1_text1");
  EXPECT_EQ(records[2].Title, "text of pn_day5_text1");  // Day 3 has sent its three texts.

  // A damaged stored index names no text: its day is left out, and the others go on.
  PlayerPrefsWrapper::SetInt("mess3DayIndex", -2);
  PlayerPrefsWrapper::SetInt("mess1DayIndex", -1000000);
  // The helper works on its own copy of the indices, so the damaged values count only after a
  // reload. Day 0 comes back with index 3 and therefore sends text4.
  helper.LoadIndexForCurrentTextNotification();
  records.clear();
  helper.ScheduleDaily(records, At(2, 9), Texts);
  std::vector<std::string> titles;
  for (const NotificationData& record : records) titles.push_back(record.Title);
  EXPECT_THAT(titles, testing::ElementsAre("text of pn_day0_text4", "text of pn_day5_text1", "text of pn_day8_text1",
                                           "text of pn_day12_text1"));
}

}  // namespace
}  // namespace dotloom
