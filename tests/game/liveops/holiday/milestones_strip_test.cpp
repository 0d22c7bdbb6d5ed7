// The holiday screen's strip of milestones builds nodes only for what reaches into its window, and recycles them.
#include <gmock/gmock.h>

#include <set>

#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/liveops/holiday/pfh_event_screen.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

using State = MilestonesScrollItemView::State;

class MilestonesStripTest : public GlTest {
 protected:
  MilestonesStripTest() : GlTest({540, 960}) {
    const Handle<Node> root = Build(R"(
      <Node name="screen">
        <Node name="camera" pos="0 0 -10"><Camera orthographic="true" main="true"/></Node>
        <Node name="Canvas" anchor="stretch"><Canvas/><Include template="holiday/pfh_ui_canvas" name="ui"/></Node>
      </Node>)");
    StepFrames();
    canvas = root->Find("Canvas/ui")->GetComponent<PfhUiCanvas>();
    strip = canvas->GetMilestonesScrollView();
  }

  static MilestonesScrollView::ViewParams Params(int count, int current, bool pending = false) {
    return {.MilestonesCount = count,
            .CurrentMilestoneIdx = current,
            .CurrentMilestoneCompletedLevels = 1,
            .CurrentMilestoneTotalLevels = 3,
            .PendingChangeSceneAnimation = pending};
  }

  Handle<PfhUiCanvas> canvas;
  Handle<MilestonesScrollView> strip;
};

// The screen's buttons wear the event's colours, and fade to its colour of a button at rest while they cannot be
// pressed.
TEST_F(MilestonesStripTest, TheButtonsTakeTheEventsColoursOfTheirState) {
  const Color active(0.9f, 0.2f, 0.3f, 1), inactive(0.8f, 0.8f, 0.9f, 1);
  canvas->SetView({.Theme = {active, inactive}, .MilestoneParams = Params(3, 1)});
  const Handle<Button> colorNow = canvas->ColorNowButton();
  const auto label = colorNow->GetNode()->Find("row/label")->GetComponent<Text>();
  const auto back = canvas->BackButton()->GetNode()->Find("icon")->GetComponent<Image>();
  EXPECT_EQ(label->GetColor(), active);
  EXPECT_EQ(back->GetColor(), active);
  canvas->SetButtonsEnabled(false);
  EXPECT_FALSE(colorNow->IsInteractable());
  StepSeconds(0.4f);
  EXPECT_EQ(label->GetColor(), inactive);
  canvas->SetButtonsEnabled(true);
  EXPECT_TRUE(colorNow->IsInteractable());
  StepSeconds(0.4f);
  EXPECT_EQ(label->GetColor(), active);
}

TEST_F(MilestonesStripTest, OnlyMilestonesNearTheMiddleHaveNodesAndScrollingRecyclesThem) {
  constexpr int kMilestones = 40;
  strip->Init(Params(kMilestones, 20));
  StepFrames();
  const int built = strip->NodeCount();
  EXPECT_GT(built, 1);
  EXPECT_LT(built, 8) << "a node for each milestone in the window, not for all forty";
  EXPECT_EQ(strip->GetItemView(19)->CurrentState(), State::Completed);
  EXPECT_EQ(strip->GetItemView(20)->CurrentState(), State::Active);
  EXPECT_EQ(strip->GetItemView(20)->CounterText(), "1/3");
  EXPECT_FLOAT_EQ(strip->GetItemView(20)->Progress(), 1.0f / 3);
  EXPECT_EQ(strip->GetItemView(21)->CurrentState(), State::Locked);
  EXPECT_FALSE(strip->GetItemView(0));
  // The ring fills clockwise from the top: a quarter has its end at the right.
  const Vec3 quarter = strip->GetItemView(20)->CalcRoundEndPosition(0.25f);
  EXPECT_GT(quarter.x, 0);
  EXPECT_NEAR(quarter.y, 0, 1e-3);

  std::set<const Node*> nodes;
  for (int index = 0; index < kMilestones; ++index) {
    strip->ScrollToIndexImmediately(index);
    strip->UpdateScrollItems();
    ASSERT_TRUE(strip->GetItemView(index)) << index;
    EXPECT_EQ(strip->GetItemView(index)->CurrentState(), index < 20   ? State::Completed
                                                         : index > 20 ? State::Locked
                                                                      : State::Active)
        << index;
    for (int near = 0; near < kMilestones; ++near) {
      if (const auto item = strip->GetItemView(near)) nodes.insert(item->GetNode().Get());
    }
  }
  EXPECT_LE(static_cast<int>(nodes.size()), built + 2) << "nodes that leave the window come back for the next";
}

// The arc's start ball sits at the top of the ring whatever the progress; its end ball rides the same circle and
// shows once there is progress, and both wait for the filling to begin.
TEST_F(MilestonesStripTest, TheRingsEndBallRidesTheCircleOfItsStartBall) {
  MilestonesScrollView::ViewParams params = Params(3, 1);
  params.CurrentMilestoneCompletedLevels = 0;
  params.CurrentMilestoneTotalLevels = 4;
  strip->Init(params);
  StepFrames();
  const Handle<MilestonesScrollItemView> item = strip->GetItemView(1);
  ASSERT_TRUE(item);
  const Handle<Node> start = item->GetNode()->Find("active/ring/start");
  const Handle<Node> end = item->GetNode()->Find("active/ring/end");
  ASSERT_TRUE(start && end);
  EXPECT_TRUE(start->IsActiveSelf()) << "at no progress the ring still shows where it starts";
  EXPECT_FALSE(end->IsActiveSelf());
  const float radius = start->AnchoredPosition().y;
  EXPECT_GT(radius, 0);
  EXPECT_NEAR(start->AnchoredPosition().x, 0, 1e-3);
  const Vec3 quarter = item->CalcRoundEndPosition(0.25f);
  EXPECT_NEAR(quarter.x, radius, 1e-3) << "a quarter of the way round, at the right";
  EXPECT_NEAR(quarter.y, 0, 1e-3);

  item->StartProgressBarAnimation();
  EXPECT_FALSE(start->IsActiveSelf());
  EXPECT_FALSE(end->IsActiveSelf());
  StepSeconds(0.6f);
  EXPECT_TRUE(start->IsActiveSelf()) << "both show once the filling starts";
  EXPECT_TRUE(end->IsActiveSelf());
}

TEST_F(MilestonesStripTest, WithAPresentStillToOpenTheFirstNodesShowTheMilestoneBefore) {
  strip->Init(Params(4, 1, true));
  EXPECT_EQ(strip->GetItemView(0)->CurrentState(), State::Active);
  EXPECT_EQ(strip->GetItemView(1)->CurrentState(), State::Locked);
  // Opening the next milestone fades the done one's ring out with its layout, and the next one's in.
  const Handle<Node> done = strip->GetItemView(0)->GetNode(), next = strip->GetItemView(1)->GetNode();
  Routine::Start(Owner::Forever(), strip->RunOpenNextAnimation(Params(4, 1), {}));
  StepSeconds(0.15f);
  const float ringMidway = done->Find("active/ring")->GetComponent<CanvasGroup>()->Alpha();
  EXPECT_LT(ringMidway, 1);
  StepSeconds(0.6f);
  EXPECT_FALSE(done->Find("active")->IsActiveSelf());
  EXPECT_TRUE(done->Find("completed")->IsActiveSelf());
  EXPECT_NEAR(done->Find("active/ring")->GetComponent<CanvasGroup>()->Alpha(), 0, 1e-3);
  EXPECT_TRUE(next->Find("active")->IsActiveSelf());
  EXPECT_FALSE(next->Find("locked")->IsActiveSelf());
  EXPECT_NEAR(next->Find("active/ring")->GetComponent<CanvasGroup>()->Alpha(), 1, 1e-3);
  // Built again without it, a recycled node shows its own milestone, however it was left.
  strip->Init(Params(4, 1));
  EXPECT_EQ(strip->GetItemView(0)->CurrentState(), State::Completed);
  EXPECT_EQ(strip->GetItemView(1)->CurrentState(), State::Active);
}

// The screen's buttons come back only when the items' burst ends; one that loops must not hold them off for good.
TEST_F(MilestonesStripTest, TheItemsBurstEndsEvenWhenItsSparklesWouldLoop) {
  const Handle<Node> scene = Build(R"(
    <Node name="scene">
      <Node name="item"><SpriteRenderer/><PfhViewElement spriteRenderer="#."/></Node>
      <Node name="animations">
        <ChangeSceneAnimations presentExplosions="#burst" pathParticleSystem="#burst" objectParticleSystem="#burst"/>
        <Node name="burst">
          <ParticlesSystemsContainer particles="#."/>
          <ParticleEmitter playOnEnable="false" loop="true" rate="30" lifetime="0.5 0.5"/>
        </Node>
      </Node>
    </Node>)");
  const auto animations = scene->Find("animations")->GetComponent<ChangeSceneAnimations>();
  bool ended = false;
  Routine::Start(Owner::Forever(),
                 [](Handle<ChangeSceneAnimations> animations, Handle<PfhViewElement> item, bool* ended) -> Task<> {
                   co_await animations->PlayObjectParticlesAsync({item}, {});
                   *ended = true;
                 }(animations, scene->Find("item")->GetComponent<PfhViewElement>(), &ended));
  StepSeconds(1);
  EXPECT_FALSE(ended) << "the burst plays a while";
  StepSeconds(ChangeSceneAnimations::kLongestBurst);
  EXPECT_TRUE(ended);
}

// An item's burst has layers: each is born on the item's own picture, and the burst is over once one layer has
// stopped, however long the others go on. A container with no layers is taken for one that plays.
TEST_F(MilestonesStripTest, EveryLayerOfAnItemsBurstTakesItsPictureAndTheFirstToStopEndsIt) {
  const Handle<Node> scene = Build(R"(
    <Node name="scene">
      <Node name="item" scale="2 2 1"><SpriteRenderer/><PfhViewElement spriteRenderer="#."/></Node>
      <Node name="animations">
        <ChangeSceneAnimations presentExplosions="#burst" pathParticleSystem="#burst" objectParticleSystem="#burst"/>
        <Node name="burst">
          <ParticlesSystemsContainer particles="#long #short"/>
          <Node name="long"><ParticleEmitter playOnEnable="false" loop="false" duration="3" rate="30"
                                             lifetime="0.2 0.2"/></Node>
          <Node name="short"><ParticleEmitter playOnEnable="false" loop="false" duration="0.3" rate="30"
                                              lifetime="0.2 0.2"/></Node>
        </Node>
        <Node name="empty"><ParticlesSystemsContainer/></Node>
      </Node>
    </Node>)");
  EXPECT_TRUE(scene->Find("animations/empty")->GetComponent<ParticlesSystemsContainer>()->IsPlaying());
  const auto item = scene->Find("item")->GetComponent<PfhViewElement>();
  const auto picture = Sprite::Create(Texture::Create(4, 4));
  item->SetSprite(picture, 0);
  const auto animations = scene->Find("animations")->GetComponent<ChangeSceneAnimations>();
  bool ended = false;
  Routine::Start(Owner::Forever(),
                 [](Handle<ChangeSceneAnimations> animations, Handle<PfhViewElement> item, bool* ended) -> Task<> {
                   co_await animations->PlayObjectParticlesAsync({item}, {});
                   *ended = true;
                 }(animations, item, &ended));
  for (const char* layer : {"animations/burst/long", "animations/burst/short"}) {
    const auto system = scene->Find(layer)->GetComponent<ParticleEmitter>();
    EXPECT_TRUE(system->IsPlaying()) << layer;
    EXPECT_EQ(system->Settings().areaSprite, picture) << layer;
    EXPECT_EQ(system->Settings().areaSize, picture->LocalBounds().Size() * 2.0f) << layer;
  }
  StepSeconds(0.2f);
  EXPECT_FALSE(ended);
  StepSeconds(0.6f);
  EXPECT_TRUE(ended) << "the short layer is over";
  EXPECT_TRUE(scene->Find("animations/burst/long")->GetComponent<ParticleEmitter>()->IsPlaying());
}

// The sparks leave the scene's centre together and travel evenly, so that each reaches its item at the same moment;
// one item makes do with the template's own spark.
TEST_F(MilestonesStripTest, TheSparksTravelEvenlyFromTheCentreToEachItemTogether) {
  const Handle<Node> scene = Build(R"(
    <Node name="scene">
      <Node name="a" pos="4 0 0"><SpriteRenderer/><PfhViewElement spriteRenderer="#."/></Node>
      <Node name="b" pos="0 6 0"><SpriteRenderer/><PfhViewElement spriteRenderer="#."/></Node>
      <Node name="c" pos="-2 -2 0"><SpriteRenderer/><PfhViewElement spriteRenderer="#."/></Node>
      <Node name="animations">
        <ChangeSceneAnimations presentExplosions="#spark" pathParticleSystem="#spark" objectParticleSystem="#spark"/>
        <Node name="spark" pos="7 7 0">
          <ParticlesSystemsContainer particles="#."/>
          <ParticleEmitter playOnEnable="false" rate="30" lifetime="0.5 0.5"/>
        </Node>
      </Node>
    </Node>)");
  const auto animations = scene->Find("animations")->GetComponent<ChangeSceneAnimations>();
  const auto sparks = [&] {
    std::vector<Handle<Node>> found;
    for (const Handle<Node>& child : scene->Find("animations")->Children()) {
      if (child->Name() == "spark") found.push_back(child);
    }
    return found;
  };
  const auto play = [&](std::vector<Handle<PfhViewElement>> items, bool* ended) {
    Routine::Start(
        Owner::Forever(),
        [](Handle<ChangeSceneAnimations> animations, std::vector<Handle<PfhViewElement>> items, bool* ended) -> Task<> {
          co_await animations->PlayPathToObjectAnimationAsync(std::move(items), {});
          *ended = true;
        }(animations, std::move(items), ended));
  };
  const auto item = [&](const char* name) { return scene->Find(name)->GetComponent<PfhViewElement>(); };

  bool ended = false;
  play({item("a")}, &ended);
  EXPECT_EQ(sparks().size(), 1u) << "one item needs no copy";
  EXPECT_EQ(sparks()[0]->Position(), Vec3(0)) << "the spark starts at the scene's centre";
  StepSeconds(ChangeSceneAnimations::kPathSeconds + 0.1f);
  ASSERT_TRUE(ended);

  ended = false;
  play({item("a"), item("b"), item("c")}, &ended);
  const std::vector<Handle<Node>> three = sparks();
  ASSERT_EQ(three.size(), 3u);
  StepSeconds(ChangeSceneAnimations::kPathSeconds / 2);
  const char* names[] = {"a", "b", "c"};
  for (size_t i = 0; i < three.size(); ++i) {
    const Vec3 half = scene->Find(names[i])->Position() / 2.0f;
    EXPECT_NEAR(three[i]->Position().x, half.x, 0.15f) << names[i] << " half-way at half the time";
    EXPECT_NEAR(three[i]->Position().y, half.y, 0.15f) << names[i];
  }
  EXPECT_FALSE(ended);
  StepSeconds(ChangeSceneAnimations::kPathSeconds / 2 + 0.1f);
  EXPECT_TRUE(ended);
  for (size_t i = 0; i < three.size(); ++i) EXPECT_EQ(three[i]->Position(), scene->Find(names[i])->Position());
}

// The finger taps after three seconds; paused it hides at once, and resumed it starts again from its beginning, the
// wait included, at the size it had before its first tap, even when the pause came in the middle of a press.
TEST_F(MilestonesStripTest, AFingerHintPausedMidPressStartsAgainFromItsRest) {
  canvas->SetView({.MilestoneParams = Params(3, 1)});
  StepFrames();
  const Handle<Image> image = canvas->TutorialFinger();
  const Handle<Node> finger = image->GetNode();
  const Vec3 rest = finger->LocalScale();
  FingerTutorial hint(image, canvas->ColorNowButton()->GetNode());
  hint.StartTutorialFinger();
  StepSeconds(FingerTutorial::kFirstDelay - 0.1f);
  EXPECT_EQ(finger->LocalScale(), rest) << "nothing moves before the first delay";
  StepSeconds(0.1f + 0.3f + 0.15f);  // The move, then half of the press.
  ASSERT_LT(finger->LocalScale().x, rest.x * 0.95f) << "pressing";

  hint.PauseFingerTutorial();
  EXPECT_EQ(image->GetColor().a, 0);
  hint.ResumeFingerTutorial();
  EXPECT_EQ(finger->LocalScale(), rest);
  StepSeconds(FingerTutorial::kFirstDelay - 0.1f);
  EXPECT_EQ(image->GetColor().a, 0) << "the wait comes again";
  StepSeconds(0.1f + 0.3f + 0.3f);  // The move and the whole press.
  EXPECT_NEAR(finger->LocalScale().x, rest.x * 0.85f, 0.01f) << "pressed from its rest size";
  hint.StopTutorialFinger();
}

// After the first wait the finger taps every 2.3 s: a move and a press, a release, a fade and a second's rest. The
// wait comes only before the first tap.
TEST_F(MilestonesStripTest, TheFingerHintTapsEveryTwoPointThreeSecondsAfterItsFirstWait) {
  canvas->SetView({.MilestoneParams = Params(3, 1)});
  StepFrames();
  const Handle<Image> image = canvas->TutorialFinger();
  const Vec3 rest = image->GetNode()->LocalScale();
  FingerTutorial hint(image, canvas->ColorNowButton()->GetNode());
  hint.StartTutorialFinger();
  StepSeconds(FingerTutorial::kFirstDelay + 1.3f + 0.5f);  // Into the first rest.
  EXPECT_NEAR(image->GetColor().a, 0, 0.01f) << "faded out while it rests";
  EXPECT_NEAR(image->GetNode()->LocalScale().x, rest.x, 0.01f);
  StepSeconds(0.5f + 0.3f + 0.3f);  // The second tap's move and press.
  EXPECT_NEAR(image->GetNode()->LocalScale().x, rest.x * 0.85f, 0.01f) << "the second press, 2.3 s after the first";
  EXPECT_NEAR(image->GetColor().a, 1, 0.01f);
  hint.StopTutorialFinger();
}

}  // namespace
}  // namespace dotloom
