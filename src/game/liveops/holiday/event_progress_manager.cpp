/*
 * Works on one in-memory progress record, which LoadProgress replaces and SaveProgress writes out.
 * A finished level enters at CompleteImage, which passes a full milestone to CompleteMilestone,
 * and that grants the milestone's contents through ApplyReward. Grants land outside the record
 * too: opened packs and pictures go to AppData, boosters to DataManager's booster data. These
 * three steps leave the progress record unsaved, while clearing a pending image or a viewed reward
 * saves at once.
 */
#include "game/liveops/holiday/event_progress_manager.h"

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/boosters_data.h"
#include "game/core/app_data/app_data.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/services/local_data_provider.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

constexpr char kNoPicture[] = "0";  // What the reward report names when no picture was opened.
constexpr char kPackPrefix[] = "#";

}  // namespace

EventProgressManager::EventProgressManager(ServicesContainer& services, std::string progressFilePath)
    : progressFilePath(std::move(progressFilePath)), localDataProvider(services.Single<ILocalDataProvider>()) {
  if (!localDataProvider) localDataProvider = std::make_shared<LocalDataProvider>();
  // The record exists from construction on, so the other methods dereference it without a check
  // even before LoadProgress.
  m_eventProgress = std::make_shared<PfhEventProgress>();
}

void EventProgressManager::LoadProgress() {
  auto progress = localDataProvider->GetFile<PfhEventProgress>(progressFilePath);
  // The record is replaced, not refilled, so a reference taken earlier from EventProgress() must
  // not be kept across a load.
  m_eventProgress = progress ? std::move(progress) : std::make_shared<PfhEventProgress>();
}

bool EventProgressManager::SaveProgress() { return localDataProvider->SaveFile(progressFilePath, *m_eventProgress); }

bool EventProgressManager::CompleteImage(const Milestone& current, const Milestone* next,
                                         const std::string& bonusPackKey) {
  PfhEventProgress& progress = *m_eventProgress;
  // Once the last milestone is done, further levels change neither counter.
  if (progress.IsCompleted) return false;
  ++progress.CompletedLevels;
  // CompletedLevels restarts with each milestone while this index runs on: with milestones of 3
  // and 2 levels, the fourth level leaves CompletedLevels at 1 and this index raised by 4.
  ++progress.ThroughLevelIdx;
  // Equality, so a count already past the milestone's length never completes it.
  if (progress.CompletedLevels != current.LevelCount()) return false;
  CompleteMilestone(current, next, bonusPackKey);
  return true;
}

void EventProgressManager::CompleteMilestone(const Milestone& current, const Milestone* next,
                                             const std::string& bonusPackKey) {
  PfhEventProgress& progress = *m_eventProgress;
  AnalyticsManager::Instance().SendPreparationMilestoneFinished(progress.MilestoneIdx);
  // The report and the pending reward both need the finished milestone's index, so they come
  // before the increment: at index 2, both get 2 and MilestoneIdx becomes 3.
  progress.PendingMilestoneReward = progress.MilestoneIdx;
  ++progress.MilestoneIdx;
  progress.CompletedLevels = 0;
  ApplyReward(current.rewards ? &*current.rewards : nullptr, bonusPackKey);
  if (next == nullptr) progress.IsCompleted = true;
}

std::string EventProgressManager::NextBonusPicture(const std::string& bonusPackKey) const {
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return {};
  int toSkip = m_eventProgress->BonusPicturesOpenedAmount;
  for (const auto& picture : catalogue->BonusImages()) {
    if (!(picture->Pack == bonusPackKey)) continue;
    // The count is compared before it drops: with two pictures opened, the pack's first two see 2
    // and 1, and the third sees 0 and is returned.
    if (toSkip-- == 0) return picture->Id;
  }
  return {};
}

void EventProgressManager::ApplyReward(const Rewards* rewards, const std::string& bonusPackKey) {
  // A milestone without rewards sends no reward report either.
  if (rewards == nullptr) return;
  PfhEventProgress& progress = *m_eventProgress;
  std::string chosen;
  if (rewards->picture > 0) {
    chosen = NextBonusPicture(bonusPackKey);
    std::vector<std::string> packs = AppData::OpenedBonuses.Get();
    std::vector<std::string> pictures = AppData::OpenedBonusPictures.Get();
    // A pack that has run out adds no empty entry to the opened pictures.
    if (!chosen.empty()) pictures.insert(pictures.begin(), chosen);
    packs.push_back(kPackPrefix + bonusPackKey);
    AppData::OpenedBonusPictures.Set(pictures);
    AppData::OpenedBonuses.Set(packs);
    progress.LastOpenedBonusImageId = chosen.empty() ? std::nullopt : std::optional(chosen);
    ++progress.BonusPicturesOpenedAmount;
  }
  // The boosters go in the order wand, bomb, cellsFinder, which differs from the order of the
  // fields in Rewards.
  AnalyticsManager::Instance().SendPreparationGetReward(chosen.empty() ? kNoPicture : chosen, rewards->wand,
                                                        rewards->bomb, rewards->cellsFinder);
  if (rewards->wand > 0 || rewards->bomb > 0 || rewards->cellsFinder > 0) {
    if (const auto boosters = DataManager::Instance().BoostersData()) {
      boosters->AddBoosters(rewards->wand, rewards->bomb, rewards->cellsFinder);
      DataManager::Instance().SaveBoostersData();
    }
  }
}

void EventProgressManager::ApplyPendingImageCompletion() {
  // The flag is cleared and saved once; a repeated call writes nothing.
  if (!m_eventProgress->PendingImageCompletion) return;
  m_eventProgress->PendingImageCompletion = false;
  SaveProgress();
}

// Changes memory only; the flag reaches the file with the next SaveProgress.
void EventProgressManager::SetPendingImageCompletion() { m_eventProgress->PendingImageCompletion = true; }

void EventProgressManager::SetPendingMilestoneRewardViewed() {
  m_eventProgress->LastOpenedBonusImageId.reset();
  m_eventProgress->PendingMilestoneReward = PfhEventProgress::kNoPendingReward;
  SaveProgress();
}

const std::optional<std::string>& EventProgressManager::LastOpenedBonusPictureId() const {
  return m_eventProgress->LastOpenedBonusImageId;
}

}  // namespace dotloom
