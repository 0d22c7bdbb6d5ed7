/*
 * Answers two kinds of question from plain values, without reading a clock: whether a closing
 * popup is still owed, and when the reminders fall. The three popup rules require that no result
 * popup was shown, so setting that one flag settles them all. The completed rule looks only at
 * progress; the other two also need a timed-out event and divide the time at two days after the
 * finish. Plan walks a fixed table and keeps the moments that still lie ahead.
 */
#include "game/liveops/holiday/pfh_rules.h"

#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/services/local_notification.h"

namespace dotloom {

bool PfhResultRules::IsNeedToShowEventCompletedPopup(const PfhResultFacts& facts) {
  return facts.progress.IsCompleted && !facts.progress.ResultPopupShown;
}

// With a finish at noon on the 10th this can hold until noon on the 12th, and only once
// ThroughLevelIdx has reached 1.
bool PfhResultRules::IsNeedToShowEventLostPopup(const PfhResultFacts& facts) {
  const PfhEventProgress& progress = facts.progress;
  return progress.ThroughLevelIdx >= 1 && !progress.IsCompleted && !progress.ResultPopupShown &&
         facts.now < facts.finish + kLostPopupWindow && facts.timedOut;
}

bool PfhResultRules::IsNeedToShowPendingRewardPopup(const PfhResultFacts& facts) {
  const PfhEventProgress& progress = facts.progress;
  return !progress.IsCompleted && progress.PendingMilestoneReward != PfhEventProgress::kNoPendingReward &&
         !progress.ResultPopupShown && facts.now > facts.finish + kLostPopupWindow && facts.timedOut;
}

bool PfhResultRules::IsNeedToShowAnyResultPopup(const PfhResultFacts& facts) {
  return IsNeedToShowEventCompletedPopup(facts) || IsNeedToShowEventLostPopup(facts) ||
         IsNeedToShowPendingRewardPopup(facts);
}

namespace {

using Priority = LocalNotification::NotificationPriority;
constexpr int kFirstDayPriority = static_cast<int>(Priority::Pfh1stDay);
constexpr int kSecondDayPriority = static_cast<int>(Priority::Pfh2ndDay);
constexpr int kFiveDaysLeftPriority = static_cast<int>(Priority::Pfh5DaysLeft);
constexpr int kThreeDaysLeftPriority = static_cast<int>(Priority::Pfh3DaysLeft);
constexpr int kOneDayLeftPriority = static_cast<int>(Priority::Pfh1DayLeft);

struct ReminderRow {
  bool fromStart;  // Else counted back from the finish.
  double days;
  int priority;
  std::string_view titleKey;
  std::string_view messageKey;
};

using Keys = PfhLocalizationKeys;
constexpr ReminderRow kRows[] = {
    {true, 0, kFirstDayPriority, Keys::Notification1DayTitleKey, Keys::Notification1DayBodyKey},
    {true, 1, kSecondDayPriority, Keys::Notification2DayTitleKey, Keys::Notification2DayBodyKey},
    {false, -5, kFiveDaysLeftPriority, Keys::Notification5DayLeftTitleKey, Keys::Notification5DayLeftBodyKey},
    {false, -3, kThreeDaysLeftPriority, Keys::Notification3DayLeftTitleKey, Keys::Notification3DayLeftBodyKey},
    {false, -1, kOneDayLeftPriority, Keys::Notification1DayLeftTitleKey, Keys::Notification1DayLeftBodyKey},
};

}  // namespace

std::vector<PfhReminder> PfhReminders::Plan(DateTime start, DateTime finish, DateTime now, bool playerStarted) {
  std::vector<PfhReminder> reminders;
  for (const ReminderRow& row : kRows) {
    // The start rows stand first in kRows, so the break skips nothing but finish rows; a start row
    // added below them would be lost.
    if (!row.fromStart && !playerStarted) break;
    // Days are counted from the date, not the hour: a finish on the 25th at 10:00 with days -5
    // gives the 20th at 18:59.
    const DateTime moment = (row.fromStart ? start.Date() : finish.Date()).AddDays(row.days) + kTimeOfDay;
    if (now < moment) reminders.push_back({row.priority, row.titleKey, row.messageKey, moment});
  }
  return reminders;
}

}  // namespace dotloom
