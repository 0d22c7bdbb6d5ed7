// Decides which reminders the device shows while the game is closed: the themed event's, those of the running live-ops
// events and a daily series. Every rebuild starts from nothing, thins out records that fall on one moment by their
// priority, and hands the rest to the device.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/date_time.h"
#include "base/json.h"

namespace dotloom {

struct EventInfo;

namespace LocalNotification {

// A larger value wins a conflict; a holiday value sits one above the themed event's of the same kind.
enum class NotificationPriority : int32_t {
  Independent = 0,
  Daily = 1,
  Liveops1DayLeft = 2,
  Pfh1DayLeft = 3,
  Liveops3DaysLeft = 4,
  Pfh3DaysLeft = 5,
  Liveops5DaysLeft = 6,
  Pfh5DaysLeft = 7,
  Liveops2ndDay = 8,
  Pfh2ndDay = 9,
  Liveops1stDay = 10,
  Pfh1stDay = 11,
};

struct NotificationData {
  NotificationPriority Priority = NotificationPriority::Independent;
  dotloom::DateTime DateTime;  // Local.
  std::string Title;           // Already in the player's language.
  std::string Message;
  std::optional<Bytes> Image;    // PNG.
  std::optional<Json> UserData;  // Returned when the player opens it; the daily series only.
};
using Records = std::vector<NotificationData>;

// When a daily reminder `day` days (0: three hours) after `now` goes out, or none when it does not.
std::optional<DateTime> GetTimeForNotification(DateTime now, int day);
// Of records at one moment with different priorities, only the highest stays; Independent ones never conflict.
void FilterNotifications(Records& records);
// Thins the records out, and drops those whose moment is not after `now`: the device would show them at once.
void PrepareForHandOver(Records& records, DateTime now);

// The text without emoji: pictographs with their skin tones and joiners, flags, keycaps and symbols shown as emoji.
// Old phones show them as empty boxes.
std::string RemoveEmoji(std::string_view text);

// What the themed event's reminders are built from.
struct ThemedEventFacts {
  const EventInfo* info = nullptr;  // None while the event is not initialised.
  int completedWorks = 0;
  bool complete = false;
  int savedInEvent = 0;  // Works of the event's pictures.
  DateTime start;
  DateTime finish;
};
using Localize = std::function<std::string(const std::string& key)>;
// A daily reminder's picture as PNG, or none.
using PictureOfDay = std::function<std::optional<Bytes>(int day)>;
// Up to five reminders at 18:59 of the event's days.
void ScheduleLiveops(Records& records, const ThemedEventFacts& event, DateTime now, const Localize& texts);

}  // namespace LocalNotification

// The daily series' texts and their rotation, kept in the preferences.
class NotificationHelper {
 public:
  struct Day {
    int day;
    std::vector<std::string> keys;
    const char* indexKey;
    const char* timeKey;
    bool wraps;     // Starts again after its last text; otherwise each text goes out once.
    bool advances;  // The index moves on once a reminder was delivered.
  };
  static const std::vector<Day>& Days();

  void LoadIndexForCurrentTextNotification();
  void SaveIndexForCurrentTextNotification() const;
  // Reports the reminders that were delivered since the last rebuild, and moves their texts on.
  void SetIndexForNotificationMessage(DateTime now);
  // Adds the daily series as of `now`, storing each reminder's moment.
  void ScheduleDaily(LocalNotification::Records& records, DateTime now, const LocalNotification::Localize& texts,
                     const LocalNotification::PictureOfDay& picture = {});
  // The rotation index of a day's text; 0 for a day of no series.
  int IndexOfDay(int day) const;
  // Empty when the text table lacks the day's title: the day is then not sent.
  std::string GetTitleForNotification(int day, const LocalNotification::Localize& texts) const;
  std::string GetTextForNotification(int day, const LocalNotification::Localize& texts) const;

  std::vector<int> indices;  // One for each of Days().
  bool mess0DaySend = false;

 private:
  // The key of the day's current text; empty for a day of no series or past its last text.
  std::string TextKey(int day) const;
  // Adds the day's reminder when it has a moment and a title, and stores that moment under the key.
  void SendPush(const char* timeKey, int day, LocalNotification::Records& records, DateTime now,
                const LocalNotification::Localize& texts, const LocalNotification::PictureOfDay& picture);
};

// Moments are stored as the decimal text of their packed form.
std::optional<DateTime> ReadStoredMoment(const std::string& key);
void SaveNotificationTime(const std::string& key, DateTime moment);
// Whether the moment stored under the key has come; a missing or unreadable one has not.
bool CheckNotificationShow(const std::string& key, DateTime now);

}  // namespace dotloom
