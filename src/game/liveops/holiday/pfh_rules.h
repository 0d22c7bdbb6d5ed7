// The holiday event's rules that need no screen: which closing popup an ended event still owes the player, and the
// reminders that its notifications give. The state machine applies them to its progress and configuration.
#pragma once

#include <string_view>
#include <vector>

#include "base/date_time.h"

namespace dotloom {

class PfhEventProgress;

// What the closing popups look at. Every comparison of times is strict.
struct PfhResultFacts {
  const PfhEventProgress& progress;
  DateTime now;
  DateTime finish;  // The event's TimeToFinish.
  bool timedOut = false;
};

namespace PfhResultRules {
// The lost popup is offered until this long after the finish, and a late milestone reward only from then on.
inline const TimeSpan kLostPopupWindow = TimeSpan::FromDays(2);

bool IsNeedToShowEventCompletedPopup(const PfhResultFacts& facts);
bool IsNeedToShowEventLostPopup(const PfhResultFacts& facts);
bool IsNeedToShowPendingRewardPopup(const PfhResultFacts& facts);
bool IsNeedToShowAnyResultPopup(const PfhResultFacts& facts);
}  // namespace PfhResultRules

// One reminder of the event; its priority ranks it against the game's other notifications of that day.
struct PfhReminder {
  int priority = 0;
  std::string_view titleKey;
  std::string_view messageKey;
  DateTime moment;
};

namespace PfhReminders {
// Reminders go out at this time of day.
inline const TimeSpan kTimeOfDay = TimeSpan::FromHours(18) + TimeSpan::FromMinutes(59);
// The two after the start go to everyone; the three before the end only to a player who has started a level.
std::vector<PfhReminder> Plan(DateTime start, DateTime finish, DateTime now, bool playerStarted);
}  // namespace PfhReminders

}  // namespace dotloom
