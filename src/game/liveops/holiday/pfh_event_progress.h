// The holiday event's saved progress, "progress.bin" in the event's folder: where the player stands among the levels
// and milestones, the reward not yet seen and whether the closing popup was shown. The class and member names are the
// file's format.
#pragma once

#include <optional>
#include <string>

#include "base/nrbf/codecs.h"

namespace dotloom {

class PfhEventProgress : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "PFH.Scripts.Data.PfhEventProgress";
  static constexpr int32_t kNoPendingReward = -1;

  void Describe(Nrbf::Members& members) override {
    members.Field("ThroughLevelIdx", ThroughLevelIdx);
    members.Field("MilestoneIdx", MilestoneIdx);
    members.Field("CompletedLevels", CompletedLevels);
    members.Field("IsCompleted", IsCompleted);
    members.Field("PendingImageCompletion", PendingImageCompletion);
    members.Field("PendingMilestoneReward", PendingMilestoneReward);
    members.Field("BonusPicturesOpenedAmount", BonusPicturesOpenedAmount);
    members.Field("LastOpenedBonusImageId", LastOpenedBonusImageId);
    members.Field("ResultPopupShown", ResultPopupShown);
  }

  int32_t ThroughLevelIdx = 0;  // One past the last completed level, counted across milestones.
  int32_t MilestoneIdx = 0;     // The number of completed milestones.
  int32_t CompletedLevels = 0;  // Within the current milestone.
  bool IsCompleted = false;
  bool PendingImageCompletion = false;  // The event screen has yet to remove the finished level's work.
  int32_t PendingMilestoneReward = kNoPendingReward;
  int32_t BonusPicturesOpenedAmount = 0;
  std::optional<std::string> LastOpenedBonusImageId;
  bool ResultPopupShown = false;
};
DOTLOOM_RECORD(PfhEventProgress)

}  // namespace dotloom
