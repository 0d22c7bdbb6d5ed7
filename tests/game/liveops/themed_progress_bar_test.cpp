// The themed event's bar turns to the next stage at the moment its stage-change clip says.
#include "game/liveops/themed_progress_bar.h"

#include <gmock/gmock.h>

#include "engine/scene/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

class ThemedProgressBarTest : public GlTest {
 protected:
  ThemedProgressBarTest() : GlTest({540, 960}) {}
};

TEST_F(ThemedProgressBarTest, TheStageChangeClipTurnsTheBarWhileTheStageIsFadedOut) {
  const Handle<Node> root = Build(R"(
    <Node name="menu">
      <Node name="camera" pos="0 0 -10"><Camera orthographic="true" main="true"/></Node>
      <Node name="Canvas" anchor="stretch"><Canvas/><Include template="themed/progress" name="bar"/></Node>
    </Node>)");
  StepFrames();
  const Handle<Node> bar = root->Find("Canvas/bar");
  const auto count = bar->Find("progress/count")->GetComponent<Text>();
  // Blanked so that the later "0/0" can only have been written after Play, not left over from the
  // template or the bar's start.
  count->SetText("");
  bar->GetComponent<Animator>()->Play("next_stage");
  // The two short steps bracket the change: at about 0.2 s into the clip the text must still be
  // blank, at about 0.4 s it must be written. Moving the clip's stage change outside that span
  // fails one of the two checks.
  StepSeconds(0.2f);
  EXPECT_EQ(count->GetText(), "") << "the old stage is still fading out";
  StepSeconds(0.2f);
  EXPECT_EQ(count->GetText(), "0/0") << "the next stage's count, here of no event";
  StepSeconds(1);
  EXPECT_FLOAT_EQ(bar->Find("progress/bar/box2")->LocalScale().x, 1);
}

TEST_F(ThemedProgressBarTest, ABoxShowsItsNumberUntilReachedThenItsCheckAndComesBackInItsColour) {
  const Handle<Node> root = Build(R"(
    <Node name="menu">
      <Node name="Canvas" anchor="stretch"><Canvas/><Include template="themed/reward_box" name="box"/></Node>
    </Node>)");
  StepFrames();
  const Handle<UIEventRewards> box = root->Find("Canvas/box")->GetComponent<UIEventRewards>();
  ASSERT_TRUE(box);
  const Handle<Text> number = root->Find("Canvas/box/number")->GetComponent<Text>();
  const Handle<Node> check = root->Find("Canvas/box/check");
  // The label shows the second argument, 6, and not the first.
  box->SetRewardStage(1, 6);
  box->SetRewardComplete(false);
  EXPECT_EQ(number->GetText(), "6");
  EXPECT_TRUE(number->GetNode()->IsActiveSelf());
  EXPECT_FALSE(check->IsActiveSelf());
  // Completion swaps the two nodes by activity, so exactly one of number and check is active in
  // either state.
  box->SetRewardComplete(true);
  EXPECT_FALSE(number->GetNode()->IsActiveSelf());
  EXPECT_TRUE(check->IsActiveSelf());

  // Read before the tint to white, since ResetPosition is compared with this colour. The reset
  // runs while the box is complete, so it has to restore the colour of an inactive number.
  const Color authored = number->GetColor();
  number->SetColor(Color::White());
  box->ResetPosition();
  EXPECT_EQ(number->GetColor(), authored);
}

}  // namespace
}  // namespace dotloom
