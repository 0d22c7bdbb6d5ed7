/*
 * Builds reminders as records in a shared list: ScheduleLiveops and ScheduleDaily append to it,
 * then PrepareForHandOver settles clashes and drops what is past. The daily series keeps a text
 * index and a moment for each of its days in the preferences. SetIndexForNotificationMessage reads
 * those moments back, reports the ones that have come and moves the indices on. It has to run
 * before ScheduleDaily, which writes new moments over the old ones. The present time comes in as
 * `now`; no clock is read here.
 */
#include "game/services/local_notification.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/log.h"
#include "base/utf8.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/liveops/themed_event.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace Prefs = PlayerPrefsWrapper;
namespace {

using Priority = LocalNotification::NotificationPriority;

constexpr double kFirstDayHours = 3;
constexpr int kEarliestHour = 10;  // A daily reminder stands only strictly between these.
constexpr int kLatestHour = 22;
// 18:59, inside the daily window, so a reminder moved to the evening needs no second check.
const TimeSpan kEveningTime = TimeSpan::FromHours(18) + TimeSpan::FromMinutes(59);
constexpr char kSentKey[] = "mess0DaySend";
constexpr char kTypeNotFirst[] = "no_first";

DateTime EveningOf(DateTime day) { return day.Date() + kEveningTime; }

// Equal priorities never clash, so two daily records at one moment both stay, and
// FilterNotifications never has to break a tie.
bool Conflict(const LocalNotification::NotificationData& a, const LocalNotification::NotificationData& b) {
  return a.Priority != b.Priority && a.Priority != Priority::Independent && b.Priority != Priority::Independent &&
         a.DateTime == b.DateTime;
}

}  // namespace

std::optional<DateTime> ReadStoredMoment(const std::string& key) {
  const std::optional<std::string> text = Prefs::FindString(key);
  if (!text) return std::nullopt;
  try {
    size_t used = 0;
    const int64_t packed = std::stoll(*text, &used);
    // The whole text has to be the number: for "12x" std::stoll stops after two of three
    // characters, and the moment counts as unreadable.
    if (used != text->size()) return std::nullopt;
    return DateTime::FromPacked(packed);
  } catch (const std::exception&) {
    // std::stoll throws for a text without digits and for a number beyond 64 bits.
    return std::nullopt;
  }
}

bool CheckNotificationShow(const std::string& key, DateTime now) {
  const std::optional<DateTime> moment = ReadStoredMoment(key);
  // The exact moment already counts as come.
  return moment && now >= *moment;
}

void SaveNotificationTime(const std::string& key, DateTime moment) {
  Prefs::SetString(key, std::to_string(moment.WithKind(DateTimeKind::Local).ToPacked()));
  Prefs::Flush();
}

namespace LocalNotification {

// Day 0 is all or nothing: at 14:00 it gives 17:00, at 20:00 it gives none, since 23:00 is too
// late. Later days are moved to an evening instead. For day 1, 09:00 today gives 18:59 tomorrow,
// while 23:00 today gives 18:59 the day after tomorrow, because tomorrow's evening would come
// before the full day has passed. The bounds themselves are outside: 10:00 sharp moves to that
// evening, 22:00 sharp to the next one.
std::optional<DateTime> GetTimeForNotification(DateTime now, int day) {
  const DateTime moment = day == 0 ? now.AddHours(kFirstDayHours) : now.AddDays(day);
  const DateTime earliest = moment.Date().AddHours(kEarliestHour);
  const DateTime latest = moment.Date().AddHours(kLatestHour);
  if (moment > earliest && moment < latest) return moment;
  if (day == 0) return std::nullopt;
  return moment < latest ? EveningOf(moment) : EveningOf(moment.AddDays(1));
}

// Records before i clash with nothing that is left after them, so the list needs only one pass and
// keeps its order. With priorities 1, 2 and 3 at one moment, 2 removes 1, then 3 removes 2, and 3
// stays.
void FilterNotifications(Records& records) {
  size_t i = 0;
  while (i < records.size()) {
    bool earlierRemoved = false;
    for (size_t j = i + 1; j < records.size();) {
      if (!Conflict(records[i], records[j])) {
        ++j;
      } else if (records[j].Priority < records[i].Priority) {
        // j stays where it is, as the next record has just slid into its place.
        records.erase(records.begin() + static_cast<ptrdiff_t>(j));
      } else {
        // The record that moves up into this place is compared afresh.
        records.erase(records.begin() + static_cast<ptrdiff_t>(i));
        earlierRemoved = true;
        break;
      }
    }
    if (!earlierRemoved) ++i;
  }
}

void PrepareForHandOver(Records& records, DateTime now) {
  // Clashing records share one moment, so they are past or ahead together; a past record can never
  // push out one that is still ahead.
  FilterNotifications(records);
  std::erase_if(records, [now](const NotificationData& record) { return record.DateTime <= now; });
}

namespace {

// Zero-width joiner, which binds several pictographs into one.
constexpr char32_t kJoiner = 0x200D;
// The variation selector that asks for the character before it to be drawn as emoji.
constexpr char32_t kEmojiPresentation = 0xFE0F;
// The combining keycap, drawn around the character before it.
constexpr char32_t kKeycap = 0x20E3;

// Both ends belong to the range.
struct Range {
  char32_t first, last;
};
// Pictographs, flags, skin tones and tags; the symbol and dingbat blocks, whose characters old phones draw as boxes.
constexpr Range kEmojiRanges[] = {
    {0x1F000, 0x1FAFF}, {0xE0020, 0xE007F}, {0x2600, 0x27BF},   {0x2B00, 0x2BFF},
    {0x231A, 0x23FF},   {kJoiner, kJoiner}, {kKeycap, kKeycap}, {kEmojiPresentation, kEmojiPresentation}};

bool IsEmoji(char32_t c) {
  return std::ranges::any_of(kEmojiRanges, [c](Range range) { return c >= range.first && c <= range.last; });
}

}  // namespace

// Works on whole code points, since the tests need the character that follows. The keycap 1,
// U+FE0F, U+20E3 vanishes entirely: the digit because of its follower, the other two by their
// ranges. Spaces around an emoji stay.
std::string RemoveEmoji(std::string_view text) {
  const std::u32string characters = Utf8::Decode(text);
  std::u32string kept;
  for (size_t i = 0; i < characters.size(); ++i) {
    const char32_t next = i + 1 < characters.size() ? characters[i + 1] : 0;
    // A digit of a keycap, or a symbol such as a heart that the selector shows as emoji.
    if (IsEmoji(characters[i]) || next == kEmojiPresentation || next == kKeycap) continue;
    kept.push_back(characters[i]);
  }
  return Utf8::Encode(kept);
}

// For an event from 1 to 15 June the evenings are 1, 2, 10, 12 and 14 June. In a short event two
// can meet: from 1 to 7 June, the second day and five days left both fall on 2 June, and
// FilterNotifications keeps the second day's.
void ScheduleLiveops(Records& records, const ThemedEventFacts& event, DateTime now, const Localize& texts) {
  if (!event.info || event.completedWorks < 1) return;
  const EventInfo& info = *event.info;
  // Does not compare with `now`: at 19:30, an event starting at 20:00 gets a record for 18:59,
  // which PrepareForHandOver drops.
  const auto add = [&](DateTime moment, Priority priority, const std::string& title, const std::string& message) {
    records.push_back({.Priority = priority, .DateTime = moment, .Title = texts(title), .Message = texts(message)});
  };
  const auto addIfAhead = [&](DateTime moment, Priority priority, const std::string& title,
                              const std::string& message) {
    if (moment > now) add(moment, priority, title, message);
  };
  // An event that has already started gets no first-day reminder, even when its evening is still ahead.
  if (event.start > now)
    add(EveningOf(event.start), Priority::Liveops1stDay, info.eventPush1Title, info.eventPush1Message);
  // A finished event has nothing left to urge the player to; only the start reminder above can
  // still apply.
  if (event.complete) return;
  addIfAhead(EveningOf(event.start.AddDays(1)), Priority::Liveops2ndDay, info.eventPush2Title, info.eventPush2Message);
  addIfAhead(EveningOf(event.finish.AddDays(-5)), Priority::Liveops5DaysLeft, info.eventPush3Title,
             info.eventPush3Message);
  addIfAhead(EveningOf(event.finish.AddDays(-3)), Priority::Liveops3DaysLeft, info.eventPush4Title,
             info.eventPush4Message);
  // The last-day reminder is only for players with works saved in the event.
  if (event.savedInEvent <= 0) return;
  addIfAhead(EveningOf(event.finish.AddDays(-1)), Priority::Liveops1DayLeft, info.eventPush5Title,
             info.eventPush5Message);
}

}  // namespace LocalNotification

// The position in this list ties a day to its entry in `indices`; the preferences go by key
// instead.
const std::vector<NotificationHelper::Day>& NotificationHelper::Days() {
  static const std::vector<Day> days = {
      {0,
       {"pn_day0_text1", "pn_day0_text2", "pn_day0_text3", "pn_day0_text4"},
       "mess0DayIndex",
       "mess0DayIndex_time",
       true,
       true},
      {1,
       {"pn_day1_text1", "pn_day1_text2", "pn_day1_text3", "pn_day1_text4"},
       "mess1DayIndex",
       "mess1DayIndex_time",
       true,
       true},
      {3, {"pn_day3_text1", "pn_day3_text2", "pn_day3_text3"}, "mess3DayIndex", "mess3DayIndex_time", false, true},
      {5, {"pn_day5_text1", "pn_day5_text2", "pn_day5_text3"}, "mess5DayIndex", "mess5DayIndex_time", false, true},
      {8, {"pn_day8_text1"}, "mess8DayIndex", "mess8DayIndex_time", false, false},
      {12, {"pn_day12_text1"}, "mess12DayIndex", "mess12DayIndex_time", false, false},
  };
  return days;
}

void NotificationHelper::LoadIndexForCurrentTextNotification() {
  mess0DaySend = Prefs::GetInt(kSentKey) == 1;
  indices.clear();
  for (const Day& day : Days()) indices.push_back(Prefs::GetInt(day.indexKey));
}

void NotificationHelper::SaveIndexForCurrentTextNotification() const {
  Prefs::SetInt(kSentKey, mess0DaySend ? 1 : 0);
  // While the indices are not loaded, the size check keeps the stored ones from being overwritten.
  for (size_t k = 0; k < Days().size() && k < indices.size(); ++k) Prefs::SetInt(Days()[k].indexKey, indices[k]);
  Prefs::Flush();
}

void NotificationHelper::SetIndexForNotificationMessage(DateTime now) {
  // A size that differs means the indices were not loaded yet.
  if (indices.size() != Days().size()) LoadIndexForCurrentTextNotification();
  for (size_t k = 0; k < Days().size(); ++k) {
    const Day& day = Days()[k];
    if (!CheckNotificationShow(day.timeKey, now)) continue;
    // When SendPush finds no moment for day 0, an earlier rebuild's moment stays stored; the flag
    // keeps that one from being reported.
    const bool delivered = day.day != 0 || mess0DaySend;
    if (indices[k] < static_cast<int>(day.keys.size()) && delivered) {
      AnalyticsManager::Instance().TrackReceiveLocalNotificationByDay(day.day, indices[k]);
      // Without this the next rebuild would report the same reminder again.
      Prefs::DeleteKey(day.timeKey);
    }
    if (day.advances) ++indices[k];
  }
  SaveIndexForCurrentTextNotification();
}

int NotificationHelper::IndexOfDay(int day) const {
  for (size_t k = 0; k < Days().size() && k < indices.size(); ++k) {
    if (Days()[k].day == day) return indices[k];
  }
  return 0;
}

void NotificationHelper::ScheduleDaily(LocalNotification::Records& records, DateTime now,
                                       const LocalNotification::Localize& texts,
                                       const LocalNotification::PictureOfDay& picture) {
  if (indices.size() != Days().size()) LoadIndexForCurrentTextNotification();
  for (size_t k = 0; k < Days().size(); ++k) {
    const Day& day = Days()[k];
    const int size = static_cast<int>(day.keys.size());
    // Has to come before SendPush: with four texts, index 4 names none, so the title would be
    // empty and the day left out.
    if (day.wraps && indices[k] >= size) {
      indices[k] = 0;
      SaveIndexForCurrentTextNotification();
    }
    // Without a wrap each text goes out once; a day of one text that never advances goes out while at its first.
    if (!day.wraps && indices[k] >= (day.advances ? size : 1)) continue;
    SendPush(day.timeKey, day.day, records, now, texts, picture);
  }
  // Also stores the day 0 flag, which SendPush may have changed.
  SaveIndexForCurrentTextNotification();
}

std::string NotificationHelper::TextKey(int day) const {
  for (size_t k = 0; k < Days().size() && k < indices.size(); ++k) {
    const Day& entry = Days()[k];
    if (entry.day != day) continue;
    // The index comes from the preferences, which may hold anything.
    if (indices[k] < 0 || indices[k] >= static_cast<int>(entry.keys.size())) {
      Log::Warning(fmt::format("LocalNotificationWrapper = no text {} for day {}", indices[k], day));
      return {};
    }
    return entry.keys[indices[k]];
  }
  return {};
}

std::string NotificationHelper::GetTitleForNotification(int day, const LocalNotification::Localize& texts) const {
  const std::string key = TextKey(day);
  if (key.empty()) return {};
  std::string title = texts(key);
  if (title == key) title.clear();  // The table lacks it: the day is left out.
  return title;
}

std::string NotificationHelper::GetTextForNotification(int day, const LocalNotification::Localize& texts) const {
  // A message's key is its title's key with an underscore added: "pn_day1_text2" has its message
  // under "pn_day1_text2_".
  return texts(TextKey(day) + "_");
}

void NotificationHelper::SendPush(const char* timeKey, int day, LocalNotification::Records& records, DateTime now,
                                  const LocalNotification::Localize& texts,
                                  const LocalNotification::PictureOfDay& picture) {
  std::string title = GetTitleForNotification(day, texts);
  const std::optional<DateTime> moment = LocalNotification::GetTimeForNotification(now, day);
  // Set before the return below, so that a day 0 without a moment is recorded too.
  if (day == 0) mess0DaySend = moment.has_value();
  if (!moment || title.empty()) return;
  SaveNotificationTime(timeKey, *moment);
  Json payload = Json::object();
  payload["day"] = day;
  // The position of the text in the rotation, not the text itself.
  payload["text"] = IndexOfDay(day);
  payload["type"] = kTypeNotFirst;
  records.push_back({.Priority = LocalNotification::NotificationPriority::Daily,
                     .DateTime = *moment,
                     .Title = std::move(title),
                     .Message = GetTextForNotification(day, texts),
                     .Image = picture ? picture(day) : std::nullopt,
                     .UserData = std::move(payload)});
}

}  // namespace dotloom
