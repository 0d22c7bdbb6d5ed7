/*
 * Checks that a themed event's definition is validated and survives being written and read, that
 * progress finds the right stage and target, and that pictures sort by the digits of their ids.
 * Definition builds valid JSON for single cases to alter. For progress, Make builds the event,
 * Complete chooses the finished pictures, and Completed gives EventProgress a function that counts
 * them. That function reads the current set, so after a further Complete a test calls
 * UpdateProgress(true) to move on.
 */
#include "game/liveops/themed_event.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "base/nrbf/nrbf.h"
#include "game/catalogue/records/image_info.h"

namespace dotloom {
namespace {

// Boosters go by position: bombs, wands, cell finders. The default {1, 2} leaves the third out.
Json Target(const std::string& pack, Json boosters = Json::array({1, 2})) {
  return {{"TargetBonusPack", pack},
          {"TargetRewards", {{"RewardBonusPack", Json::array()}, {"RewardBoosters", boosters}}}};
}

// Pack names carry their place, stage first: "p12" is the third target of the second stage, so a
// mixed-up order shows when it is read back.
Json Definition(int stages = 2) {
  Json json = {{"NameEvent", "ocean_202612"}, {"Stages", Json::array()}};
  for (int stage = 0; stage < stages; ++stage) {
    Json targets = Json::array();
    for (int target = 0; target < kTargetsInStage; ++target)
      targets.push_back(Target(fmt::format("p{}{}", stage, target)));
    json["Stages"].push_back({{"Targets", targets}});
  }
  return json;
}

TEST(ThemedEventDefinition, RefusesWhatCouldNotBePlayedOrWouldReachOutsideItsFolder) {
  // The unaltered definition has to pass, otherwise the throws below would prove nothing about the
  // change made.
  EXPECT_NO_THROW(EventInfo::FromJson(Definition()));
  struct Case {
    const char* why;
    std::function<void(Json&)> spoil;
  };
  // Each case changes one thing. The lone booster sits in the last target of the second stage, so
  // the validation has to look past the first stage and target to find it.
  const Case cases[] = {
      {"no stages", [](Json& json) { json["Stages"] = Json::array(); }},
      {"two targets", [](Json& json) { json["Stages"][0]["Targets"].erase(0); }},
      {"bombs alone", [](Json& json) { json["Stages"][1]["Targets"][2] = Target("p12", Json::array({3})); }},
      {"a parent folder", [](Json& json) { json["NameEvent"] = ".."; }},
      {"a path", [](Json& json) { json["NameEvent"] = "a/b"; }},
      {"a number for a text", [](Json& json) { json["TimeToStart"] = 5; }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one change does not carry over to the next.
    Json json = Definition();
    c.spoil(json);
    EXPECT_THROW(EventInfo::FromJson(json), std::invalid_argument) << c.why;
  }
}

TEST(ThemedEventDefinition, ReadsBackWhatItWrites) {
  Json json = Definition();
  json["Stages"][0]["Targets"][1]["TargetRewards"]["RewardBonusPack"] = {"a", "b"};
  // Three different numbers, so swapped boosters would be noticed.
  json["Stages"][0]["Targets"][1]["TargetRewards"]["RewardBoosters"] = {3, 2, 1};
  json["ColorBack"] = "#DDF3FB";
  const auto info = EventInfo::FromJson(json);
  // As text, and as the binary copy kept of a remote definition.
  const auto fromText = EventInfo::FromJson(info->ToJson());
  const auto fromCopy = std::make_shared<EventInfo>(Nrbf::Read<EventInfo>(Nrbf::Write(*info)));
  // Both copies go through the same checks, so a field that only one of the two formats loses is
  // caught as well.
  for (const auto& again : {fromText, fromCopy}) {
    const EventReward& reward = again->GetRewards(0, 1);
    EXPECT_EQ(reward.RewardBonusPack, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ((std::vector<int>{reward.Bombs(), reward.Wands(), reward.CellsFinders()}), (std::vector<int>{3, 2, 1}));
    // This target kept the default two boosters, and the third, which is not in the list, reads as
    // 0.
    EXPECT_EQ(again->GetRewards(0, 0).CellsFinders(), 0);
    EXPECT_EQ(again->GetTarget(1, 2).TargetBonusPack, "p12");
    EXPECT_EQ(again->ColorBack, "#DDF3FB");
    EXPECT_EQ(again->NameEvent, "ocean_202612");
  }
}

// An event whose targets hold the given numbers of pictures, of which `completed` are done.
class ThemedProgressTest : public testing::Test {
 protected:
  // Numbering runs on across targets and stages, so every id is unique. Four digits are added to
  // ten, which gives the fourteen digits ids start with: the first is "20261101090000_p".
  void Make(const std::vector<std::vector<int>>& stages) {
    info = std::make_shared<EventInfo>();
    int next = 0;
    for (const auto& counts : stages) {
      EventStage stage;
      for (const int count : counts) {
        EventTarget target;
        for (int k = 0; k < count; ++k) {
          auto picture = std::make_shared<ImageInfo>();
          picture->Id = fmt::format("2026110109{:04}_p", next++);
          target.TargetImagePack.push_back(picture);
        }
        stage.Targets.push_back(std::move(target));
      }
      info->Stages.push_back(std::move(stage));
    }
  }
  // Completes the first `count` pictures in stage and target order.
  void Complete(int count) {
    // Starts from nothing each time, so the count is the total: Complete(4) followed by
    // Complete(10) leaves 10 done, not 14. A count above the number of pictures completes them
    // all.
    done.clear();
    for (size_t stage = 0; stage < info->Stages.size(); ++stage) {
      for (const auto& picture : info->GetImageInStage(static_cast<int>(stage))) {
        if (static_cast<int>(done.size()) < count) done.insert(picture->Id);
      }
    }
  }
  // Captures the fixture, not a copy of the set, so an EventProgress made earlier sees later
  // changes to it. The function must not be used after the fixture is gone.
  CompletedCount Completed() const {
    return [this](const std::vector<std::string>& ids) {
      return static_cast<int>(std::ranges::count_if(ids, [this](const auto& id) { return done.contains(id); }));
    };
  }

  std::shared_ptr<EventInfo> info;
  std::set<std::string> done;
};

TEST_F(ThemedProgressTest, FindsTheCurrentTargetAndItsShareOfTheBar) {
  Make({{3, 3, 3}, {3, 3, 3}});
  // Four done fill the first target's 3 and leave 1 of 3 in the second, hence target 1 and a share
  // of 1/3.
  Complete(4);
  EventProgress progress(info, Completed(), true);
  EXPECT_EQ(progress.CurrentStage, 0);
  EXPECT_EQ(progress.CurrentTargetInStage, 1);
  EXPECT_EQ(progress.CurrentTarget, 1);
  // The boxes count 3, 6 and 9; the bar reads 4/9.
  EXPECT_EQ(info->GetCountImageInStage(0), 9);
  EXPECT_FLOAT_EQ(EventHelper::GetPercentCompleteByTarget(*info, progress, Completed(), false), 1.0f / 3);
  EXPECT_FLOAT_EQ(EventHelper::GetPercentCompleteByTarget(*info, progress, Completed(), true), 0);
  EXPECT_EQ(progress.UpdateProgress(false)->size(), 9u);  // Only the first stage is open.
}

TEST_F(ThemedProgressTest, MovesThroughStagesAndStopsAtTheLastTarget) {
  Make({{3, 3, 4}, {1, 1, 1}});
  Complete(5);
  EventProgress progress(info, Completed(), true);
  EXPECT_EQ(progress.CurrentTargetInStage, 1);
  EXPECT_EQ(progress.DicImages.at(0).size(), 2u);

  // Ten is exactly 3 + 3 + 4, the whole first stage, so progress moves to the first target of the
  // second. CurrentTarget counts across stages and becomes 3.
  Complete(10);
  progress.UpdateProgress(true);
  EXPECT_EQ(progress.CurrentStage, 1);
  EXPECT_EQ(progress.CurrentTargetInStage, 0);
  EXPECT_EQ(progress.CurrentTarget, 3);
  // Both stages are open now: 10 pictures and 3 more.
  EXPECT_EQ(progress.UpdateProgress(false)->size(), 13u);

  // With all 13 done there is no next target, and progress stays on the last one instead of
  // running past the end.
  Complete(13);
  progress.UpdateProgress(true);
  EXPECT_EQ(progress.CurrentStage, 1);
  EXPECT_EQ(progress.CurrentTargetInStage, 2);
}

TEST_F(ThemedProgressTest, AnUnboundTargetKeepsTheLastAnswer) {
  Make({{2, 2, 2}});
  Complete(2);
  EventProgress progress(info, Completed(), true);
  info->Stages[0].Targets[1].TargetImagePack.clear();  // Reached once the first target is passed.
  EXPECT_FALSE(progress.UpdateProgress(true));
  // The answer from before the target lost its pictures, 2 + 2 + 2. Counting again would give 4.
  EXPECT_EQ(progress.UpdateProgress(false)->size(), 6u);
}

TEST(ThemedEventOrder, PutsTheLargestFourteenDigitsFirst) {
  ImageRefs pictures;
  // Two ids lack fourteen leading digits: "short" is too short, and the other has an x as its
  // fourteenth character. Both go after the valid ones, in the order they were given.
  for (const char* id : {"20261101090100_a", "short", "20261101093000_b", "2026110109010x_c", "20261101090200_d"}) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = id;
    pictures.push_back(picture);
  }
  SortNewestEventIdFirst(pictures);
  EXPECT_EQ(IdsOf(pictures), (std::vector<std::string>{"20261101093000_b", "20261101090200_d", "20261101090100_a",
                                                       "short", "2026110109010x_c"}));
}

}  // namespace
}  // namespace dotloom
