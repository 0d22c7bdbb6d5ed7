// Keeps the holiday event's progress file and moves it on: a finished level, a finished milestone and the rewards
// that it grants at that moment. The popups only show what was granted here.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dotloom {

class ILocalDataProvider;
class PfhEventProgress;
class ServicesContainer;
struct Milestone;
struct Rewards;

class EventProgressManager {
 public:
  EventProgressManager(ServicesContainer& services, std::string progressFilePath);

  // A missing or unreadable file gives a fresh record; nothing is saved.
  void LoadProgress();
  bool SaveProgress();

  // Counts a finished level. True when it finished the milestone, which then grants its rewards. The caller saves.
  bool CompleteImage(const Milestone& current, const Milestone* next, const std::string& bonusPackKey);
  void CompleteMilestone(const Milestone& current, const Milestone* next, const std::string& bonusPackKey);
  void ApplyReward(const Rewards* rewards, const std::string& bonusPackKey);

  void ApplyPendingImageCompletion();
  void SetPendingImageCompletion();
  void SetPendingMilestoneRewardViewed();

  const std::optional<std::string>& LastOpenedBonusPictureId() const;
  PfhEventProgress& EventProgress() const { return *m_eventProgress; }

 private:
  // The pack's next picture in catalogue order after those this event has opened; empty when there is none.
  std::string NextBonusPicture(const std::string& bonusPackKey) const;

  std::string progressFilePath;
  std::shared_ptr<ILocalDataProvider> localDataProvider;
  std::shared_ptr<PfhEventProgress> m_eventProgress;
};

}  // namespace dotloom
