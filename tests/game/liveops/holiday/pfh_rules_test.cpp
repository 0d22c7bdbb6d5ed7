/*
 * Checks which result popup a player is owed around the event's finish, when reminders fall due,
 * and that stored progress reads back as written. The popup cases build a progress with Played and
 * pass it to Owed, which reduces the separate rules to one answer. Dates are fixed and passed in,
 * so nothing depends on the real clock, and the tests share only constants and can run in any
 * order.
 */
#include "game/liveops/holiday/pfh_rules.h"

#include <gtest/gtest.h>

#include "base/nrbf/nrbf.h"
#include "game/liveops/holiday/pfh_event_progress.h"

namespace dotloom {
namespace {

const DateTime kFinish(2026, 12, 31, 23, 59, 0);

// A pendingReward of -1 means none, as in a fresh progress; 0 already counts as a reward.
PfhEventProgress Played(int levels, int pendingReward) {
  PfhEventProgress progress;
  progress.ThroughLevelIdx = levels;
  progress.PendingMilestoneReward = pendingReward;
  return progress;
}

enum class Popup { None, Completed, Lost, PendingReward };

// The first rule that holds wins, in the order completed, lost, pending reward. When none holds,
// the combined rule must agree, so a None answer checks four rules.
Popup Owed(const PfhEventProgress& progress, double daysAfterFinish, bool timedOut = true) {
  const PfhResultFacts facts{progress, kFinish.AddDays(daysAfterFinish), kFinish, timedOut};
  if (PfhResultRules::IsNeedToShowEventCompletedPopup(facts)) return Popup::Completed;
  if (PfhResultRules::IsNeedToShowEventLostPopup(facts)) return Popup::Lost;
  if (PfhResultRules::IsNeedToShowPendingRewardPopup(facts)) return Popup::PendingReward;
  EXPECT_FALSE(PfhResultRules::IsNeedToShowAnyResultPopup(facts));
  return Popup::None;
}

TEST(PfhResultRules, TheTwoDayMarkSeparatesTheLostPopupFromALateReward) {
  EXPECT_EQ(Owed(Played(3, -1), 1), Popup::Lost);
  EXPECT_EQ(Owed(Played(3, -1), 3), Popup::None);
  // A waiting reward does not replace the lost popup before the mark: the same progress gives Lost
  // on day 1 and PendingReward on day 3.
  EXPECT_EQ(Owed(Played(3, 0), 1), Popup::Lost);
  EXPECT_EQ(Owed(Played(3, 0), 3), Popup::PendingReward);
  EXPECT_EQ(Owed(Played(3, 0), 2), Popup::None);   // Exactly at the mark neither strict comparison holds.
  EXPECT_EQ(Owed(Played(0, -1), 1), Popup::None);  // Never played.
  EXPECT_EQ(Owed(Played(3, 0), 1, false), Popup::None);

  PfhEventProgress completed = Played(12, 3);
  completed.IsCompleted = true;
  EXPECT_EQ(Owed(completed, 40), Popup::Completed);  // No time limit.
  completed.ResultPopupShown = true;
  EXPECT_EQ(Owed(completed, 0), Popup::None);
}

TEST(PfhReminders, AreDueAtOneMinuteToSevenAndOnlyInTheFuture) {
  const DateTime start(2026, 12, 1, 9, 0, 0);
  const auto all = PfhReminders::Plan(start, kFinish, DateTime(2026, 12, 1, 9), true);
  ASSERT_EQ(all.size(), 5u);
  // With a finish on 31 December these are the start day, the day after, then five, three and one
  // days before the finish date.
  const DateTime moments[] = {DateTime(2026, 12, 1, 18, 59, 0), DateTime(2026, 12, 2, 18, 59, 0),
                              DateTime(2026, 12, 26, 18, 59, 0), DateTime(2026, 12, 28, 18, 59, 0),
                              DateTime(2026, 12, 30, 18, 59, 0)};
  const int priorities[] = {11, 9, 7, 5, 3};
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].moment, moments[i]) << i;
    EXPECT_EQ(all[i].priority, priorities[i]) << i;
  }
  EXPECT_EQ(all[0].titleKey, "um_holiday_notiffication_1d_title");
  EXPECT_EQ(all[4].messageKey, "um_holiday_notiffication_1l_body");

  EXPECT_EQ(PfhReminders::Plan(start, kFinish, DateTime(2026, 12, 1, 9), false).size(), 2u);
  // A moment equal to now is not due.
  const auto late = PfhReminders::Plan(start, kFinish, moments[1], true);
  // With now at 2 December 18:59, the first moment is past and the second equals now, so the list
  // begins with the third, of priority 7.
  ASSERT_EQ(late.size(), 3u);
  EXPECT_EQ(late[0].priority, 7);
}

TEST(PfhEventProgress, StoresItsNineMembersByName) {
  PfhEventProgress progress = Played(5, 1);
  progress.LastOpenedBonusImageId = "20261201_snow_globe";
  progress.BonusPicturesOpenedAmount = 2;
  const Bytes bytes = Nrbf::Write(progress);
  const auto read = Nrbf::Read<std::optional<PfhEventProgress>>(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->ThroughLevelIdx, 5);
  EXPECT_EQ(read->PendingMilestoneReward, 1);
  EXPECT_EQ(read->LastOpenedBonusImageId, "20261201_snow_globe");
  const std::string text(bytes.begin(), bytes.end());
  // The type and member names stand as plain text in the stored bytes, so renaming either changes
  // the saved format.
  EXPECT_NE(text.find("PFH.Scripts.Data.PfhEventProgress"), std::string::npos);
  EXPECT_NE(text.find("ResultPopupShown"), std::string::npos);

  // No bonus picture yet is a null string, not an empty one.
  const auto fresh = Nrbf::Read<std::optional<PfhEventProgress>>(Nrbf::Write(PfhEventProgress{}));
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->LastOpenedBonusImageId);
  EXPECT_EQ(fresh->PendingMilestoneReward, -1);
}

}  // namespace
}  // namespace dotloom
