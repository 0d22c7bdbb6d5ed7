// The holiday scene shows what a number of completed milestones leave, whatever it showed before, and an item's
// blink ends in its other visibility.
#include <gtest/gtest.h>

#include "engine/tasks/task.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_view_element.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// The constructor fills one small scene and a balance of two milestones, and the tests read back
// only what can be seen through Shown().
class EnvironmentStateTest : public WorldTest {
 protected:
  EnvironmentStateTest() {
    const Handle<Node> scene = Build(R"(
      <Node name="scene">
        <Node name="___background___"><PfhViewElement/></Node>
        <Node name="tree"><PfhViewElement/></Node>
        <Node name="star"><PfhViewElement/></Node>
        <Node name="gift"><PfhViewElement/></Node>
      </Node>)");
    for (const Handle<Node>& child : scene->Children()) elements[child->Name()] = child->GetComponent<PfhViewElement>();
    // Milestone 0 shows the star and the gift; milestone 1 hides the star again and the tree with it.
    auto balance = std::make_shared<BalanceConfig>();
    balance->startItemIds = {"tree"};
    balance->milestones = {Milestone{.difficulties = {1}, .showItemIds = {"star", "gift"}},
                           Milestone{.difficulties = {1}, .hideItemIds = {"star", "tree"}}};
    // The optional puts off building the manager until the elements and the balance have been
    // filled in.
    manager.emplace(elements, balance);
  }

  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const auto& [id, element] : elements) {
      // Both checks are needed, since an item that has blinked out stays active at alpha 0.
      if (element->IsShown() && element->Alpha() == 1) shown.push_back(id);
    }
    return shown;
  }

  PfhElements elements;
  std::optional<EnvironmentStateManager> manager;
};

// A state of n is startItemIds with the first n milestones applied in order: 0 gives the tree, 1
// adds the star and the gift, and 2 takes away the star and the tree. The background is in no
// list, yet it stays in view at each count. Starting at 2 and jumping back to 0 proves that a
// state does not build on the one shown before.
TEST_F(EnvironmentStateTest, EachCountOfMilestonesHasOneSceneAndLaterMilestonesWin) {
  using Ids = std::vector<std::string>;
  manager->SetState(2);
  EXPECT_EQ(Shown(), (Ids{"___background___", "gift"}));
  manager->SetState(0);
  EXPECT_EQ(Shown(), (Ids{"___background___", "tree"}));
  manager->SetState(1);
  EXPECT_EQ(Shown(), (Ids{"___background___", "gift", "star", "tree"}));
  manager->SetState(2);
  EXPECT_EQ(Shown(), (Ids{"___background___", "gift"})) << "the same scene, whatever was shown in between";
}

TEST_F(EnvironmentStateTest, ABlinkEndsInTheOtherVisibilityAfterFivePasses) {
  manager->SetState(0);
  const Handle<PfhViewElement> tree = elements["tree"], star = elements["star"];
  for (const Handle<PfhViewElement>& element : {tree, star}) Routine::Start(Owner::Forever(), element->Animate({}));
  // No time is stepped after the start, so Animate has to activate the star before it first waits.
  EXPECT_TRUE(star->IsShown()) << "a hidden item comes in at once";
  EXPECT_EQ(star->Alpha(), 0);
  // The two steps stop 0.1 s before the end of the blink and 0.1 s after it, so the length is
  // checked from both sides.
  StepSeconds(PfhViewElement::kBlinkPassSeconds * PfhViewElement::kBlinkPasses - 0.1f);
  EXPECT_GT(tree->Alpha(), 0) << "still blinking";
  StepSeconds(0.2f);
  EXPECT_TRUE(tree->IsShown()) << "a shown item blinks out but stays active";
  EXPECT_EQ(tree->Alpha(), 0);
  EXPECT_EQ(star->Alpha(), 1);
}

}  // namespace
}  // namespace dotloom
