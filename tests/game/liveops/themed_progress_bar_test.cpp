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
  count->SetText("");
  bar->GetComponent<Animator>()->Play("next_stage");
  StepSeconds(0.2f);
  EXPECT_EQ(count->GetText(), "") << "the old stage is still fading out";
  StepSeconds(0.2f);
  EXPECT_EQ(count->GetText(), "0/0") << "the next stage's count, here of no event";
  StepSeconds(1);
  EXPECT_FLOAT_EQ(bar->Find("progress/bar/box2")->LocalScale().x, 1);
}

}  // namespace
}  // namespace dotloom
