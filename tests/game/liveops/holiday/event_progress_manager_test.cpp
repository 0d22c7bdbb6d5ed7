/*
 * Checks how finished pictures move the holiday event through its milestones, how rewards are paid
 * out, and how the record survives in its file. CompleteImage counts levels and pays a finished
 * milestone's rewards, which reach the shared DataManager, the AppData preferences and analytics,
 * so the tests look in all of these. The record itself reaches the file separately, and a second
 * manager on the same path shows what was really written. The last test reads the balance from
 * JSON and needs none of this state.
 */
#include "game/liveops/holiday/event_progress_manager.h"

#include <gmock/gmock.h>

#include <fstream>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/boosters_data.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/liveops_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kPack[] = "pack_pfh_gifts";

// LevelCount follows the number of difficulties, so this gives the milestone that many levels. The
// parentheses matter: braces would make a list of the two numbers instead.
Milestone MilestoneOf(int levels, std::optional<Rewards> rewards = std::nullopt) {
  return {.rewards = rewards, .difficulties = std::vector<int>(levels, 1)};
}

class EventProgressManagerTest : public LiveOpsTest {
 protected:
  EventProgressManagerTest() {
    ServicesContainer::Container().RegisterSingle<ILocalDataProvider>(local);
    auto catalogue = std::make_shared<ImagesInfo>();
    // The picture of another pack stands between a1 and a2 on purpose: index 1 is "other" in the
    // whole catalogue but a2 within kPack.
    for (const auto& [id, pack] : {std::pair{"a1", kPack}, {"other", "pack_music"}, {"a2", kPack}, {"a3", kPack}}) {
      auto picture = std::make_shared<BonusImageInfo>();
      picture->Id = id;
      picture->Pack = SharedText(pack);
      catalogue->Add(picture);
    }
    DataManager::Instance().SetImagesInfo(catalogue);
    // One of each booster to start with, so a reward shows up as a sum.
    DataManager::Instance().SetBoostersData(std::make_shared<BoostersData>(1, 1, 1));
  }
  // DataManager outlives the fixture, so its catalogue and boosters are dropped before the next
  // test.
  ~EventProgressManagerTest() override { DataManager::Reset(); }

  // Each call builds a new manager that knows only what the file at path holds, which is how the
  // tests tell saved state from state in memory.
  EventProgressManager Manager() {
    EventProgressManager manager(ServicesContainer::Container(), path);
    manager.LoadProgress();
    return manager;
  }

  std::string path = Downloads() + "ops_events/progress.bin";
};

TEST_F(EventProgressManagerTest, LevelsAdvanceMilestonesUntilTheLastCompletesTheEvent) {
  EventProgressManager manager = Manager();
  const Milestone first = MilestoneOf(2), second = MilestoneOf(3);
  // The answer is true only for the picture that fills the milestone, here the second of two.
  EXPECT_FALSE(manager.CompleteImage(first, &second, kPack));
  EXPECT_TRUE(manager.CompleteImage(first, &second, kPack));
  // Kept as a reference, so the checks further down see the record as later calls change it.
  const PfhEventProgress& progress = manager.EventProgress();
  EXPECT_EQ(progress.MilestoneIdx, 1);
  EXPECT_EQ(progress.CompletedLevels, 0);
  // The pending reward is the index of the milestone just finished, so 0 is a real value and -1
  // stands for none.
  EXPECT_EQ(progress.PendingMilestoneReward, 0);
  EXPECT_EQ(progress.ThroughLevelIdx, 2);
  EXPECT_FALSE(progress.IsCompleted);

  // A null next milestone marks this one as the last.
  EXPECT_FALSE(manager.CompleteImage(second, nullptr, kPack));
  EXPECT_FALSE(manager.CompleteImage(second, nullptr, kPack));
  EXPECT_TRUE(manager.CompleteImage(second, nullptr, kPack));
  EXPECT_TRUE(progress.IsCompleted);
  EXPECT_EQ(progress.PendingMilestoneReward, 1);
  // The index ends one past the last milestone, and the level count runs through the whole event:
  // 2 + 3 = 5.
  EXPECT_EQ(progress.MilestoneIdx, 2);
  EXPECT_EQ(progress.ThroughLevelIdx, 5);

  // Once the event is completed, a further picture changes no count and sends no event.
  EXPECT_FALSE(manager.CompleteImage(second, nullptr, kPack));
  EXPECT_EQ(progress.ThroughLevelIdx, 5);
  EXPECT_THAT(sentAnalytics.Names(), ElementsAre("lo_stage_finish", "lo_stage_finish"));

  // A milestone without levels never completes.
  EventProgressManager empty(ServicesContainer::Container(), path + "2");
  // The first manager would answer false here whatever the milestone, as its event is completed,
  // so this check needs a manager of its own.
  EXPECT_FALSE(empty.CompleteImage(MilestoneOf(0), nullptr, kPack));
}

TEST_F(EventProgressManagerTest, APictureRewardOpensThePacksNextPictureAndBoostersAreSaved) {
  EventProgressManager manager = Manager();
  // The amount already opened serves as the index of the next picture within the pack, so 1 leads
  // to a2.
  manager.EventProgress().BonusPicturesOpenedAmount = 1;
  const Milestone rewarded = MilestoneOf(1, Rewards{.picture = 1, .bomb = 0, .wand = 2, .cellsFinder = 0});
  const Milestone next = MilestoneOf(1);
  ASSERT_TRUE(manager.CompleteImage(rewarded, &next, kPack));

  EXPECT_EQ(manager.LastOpenedBonusPictureId(), "a2");  // The pack's second, skipping the other pack's.
  EXPECT_EQ(manager.EventProgress().BonusPicturesOpenedAmount, 2);
  EXPECT_THAT(AppData::OpenedBonusPictures.Get(), ElementsAre("a2"));
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("#pack_pfh_gifts"));
  // The wands go from 1 to 1 + 2 = 3, while a reward of 0 leaves the bombs at 1.
  EXPECT_EQ(DataManager::Instance().BoostersData()->Wands, 3);
  EXPECT_EQ(DataManager::Instance().BoostersData()->Bombs, 1);
  // A milestone without rewards sends one event; the reward adds the second, which names the
  // opened picture.
  ASSERT_EQ(sentAnalytics.events.size(), 2u);
  EXPECT_THAT(*sentAnalytics.events[1].json, HasSubstr(R"("content_id":"a2")"));

  // The manager leaves the saving to its caller; what it saves comes back.
  manager.SetPendingImageCompletion();
  ASSERT_TRUE(manager.SaveProgress());
  EventProgressManager again = Manager();
  EXPECT_EQ(again.LastOpenedBonusPictureId(), "a2");
  EXPECT_TRUE(again.EventProgress().PendingImageCompletion);
  // Nothing calls SaveProgress after this, yet new managers find the reward gone, so marking it as
  // viewed writes the file by itself.
  again.SetPendingMilestoneRewardViewed();
  EXPECT_FALSE(Manager().LastOpenedBonusPictureId());
  EXPECT_EQ(Manager().EventProgress().PendingMilestoneReward, -1);
}

TEST_F(EventProgressManagerTest, RewardsWithoutAPictureOpenNoneAndAnExhaustedPackOnlyCounts) {
  // A picture of -1 means no picture, while 0 already makes the rewards count as something.
  EXPECT_TRUE(PfhRewards::IsEmpty({.picture = -1}));
  EXPECT_FALSE(PfhRewards::IsEmpty({.picture = 0}));
  EXPECT_FALSE(PfhRewards::IsEmpty({.picture = -1, .cellsFinder = 1}));

  EventProgressManager manager = Manager();
  // A null reward does nothing at all, whereas an empty one is still reported, with "0" in place
  // of a picture's id.
  manager.ApplyReward(nullptr, kPack);
  EXPECT_TRUE(sentAnalytics.events.empty());
  const Rewards none{.picture = -1};
  manager.ApplyReward(&none, kPack);
  ASSERT_EQ(sentAnalytics.events.size(), 1u);
  EXPECT_THAT(*sentAnalytics.events[0].json, HasSubstr(R"("content_id":"0")"));
  EXPECT_TRUE(AppData::OpenedBonuses.Get().empty());

  // The pack has three pictures, at indexes 0 to 2, so index 3 finds none. The amount still rises
  // to 4 and the pack is still marked as opened, but no picture is recorded.
  manager.EventProgress().BonusPicturesOpenedAmount = 3;
  const Rewards picture{.picture = 1};
  manager.ApplyReward(&picture, kPack);
  EXPECT_FALSE(manager.LastOpenedBonusPictureId());
  EXPECT_EQ(manager.EventProgress().BonusPicturesOpenedAmount, 4);
  EXPECT_TRUE(AppData::OpenedBonusPictures.Get().empty());
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("#pack_pfh_gifts"));
}

TEST_F(EventProgressManagerTest, ADamagedFileGivesAFreshRecord) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // manager loads it.
  std::ofstream(path) << "not a record";
  EventProgressManager manager = Manager();
  EXPECT_EQ(manager.EventProgress().ThroughLevelIdx, 0);
  EXPECT_EQ(manager.EventProgress().PendingMilestoneReward, -1);
}

TEST(BalanceConfig, ReadsMilestonesAndLeavesMissingKeysEmpty) {
  const BalanceConfig config = BalanceConfig::FromJson(ParseJson(R"({"bonusPackKey": "p", "startItemIds": ["a"],
      "milestones": [{"difficulties": [1, 2], "rewards": {"picture": 1, "wand": 2}, "showItemIds": ["b"]}, {}]})"));
  ASSERT_EQ(config.milestones.size(), 2u);
  EXPECT_EQ(config.milestones[0].LevelCount(), 2);
  EXPECT_EQ(config.milestones[0].rewards->wand, 2);
  // A key missing inside rewards reads as 0, but a milestone with no rewards key holds no Rewards
  // at all.
  EXPECT_EQ(config.milestones[0].rewards->bomb, 0);
  EXPECT_THAT(config.milestones[0].showItemIds, ElementsAre("b"));
  EXPECT_FALSE(config.milestones[1].rewards);
  EXPECT_EQ(config.milestones[1].LevelCount(), 0);
  // Missing keys are accepted, but a top level that is not an object throws instead of giving an
  // empty balance.
  EXPECT_THROW(BalanceConfig::FromJson(ParseJson("[1]")), JsonError);
}

}  // namespace
}  // namespace dotloom
