#include "game/menu/banners/banner_snow.h"

#include <cmath>

#include "engine/ui/animator.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

TEST(BannerSnowTest, OpacityIsFullInTheUpperHalfAndFadesToTheBottomEdge) {
  // An area 500 high with its centre at 250.
  for (const auto& [y, alpha] :
       {std::pair{500.0f, 1.0f}, {300.0f, 1.0f}, {250.0f, 1.0f}, {125.0f, 0.5f}, {0.0f, 0.0f}, {-10.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(BannerSnow::Opacity(y, 250, 500), alpha) << y;
  }
}

class BannerSnowRecordingTest : public WorldTest {};

TEST_F(BannerSnowRecordingTest, FlakesFallWrapOnceAPeriodAndTheirMotionBecomesALoopingClip) {
  const Handle<Node> area = Build(R"(
    <Node size="400 500">
      <Animator/>
      <BannerSnow/>
      <Node name="a" size="10"><Image/></Node>
      <Node name="b" size="10"><Image/></Node>
    </Node>)");
  const Handle<BannerSnow> snow = area->GetComponent<BannerSnow>();
  StepFrames();
  const Vec2 start = area->Find("a")->AnchoredPosition();
  StepSeconds(2);
  // 50 units a second, straight down; a flake that started low has wrapped to the top on the way.
  const Vec2 end = area->Find("a")->AnchoredPosition();
  EXPECT_NEAR(std::fmod(start.y - end.y + 500, 500), 100, 2);
  EXPECT_FLOAT_EQ(end.x, start.x);
  EXPECT_FALSE(snow->IsCreated());
  StepSeconds(8.5f);
  EXPECT_TRUE(snow->IsCreated());
  for (const char* flake : {"a", "b"}) {
    const Curve& y = *snow->CurveY(flake);
    // The period starts and ends at the same place; in between the flake jumps from the bottom to the top once.
    EXPECT_FLOAT_EQ(y.Evaluate(0), y.Evaluate(BannerSnow::kTime)) << flake;
    // A wrap is the one rise among the keys: from the bottom to the top 0.01 s later, so the clip jumps.
    int wraps = 0;
    const std::vector<CurveKey>& keys = y.Keys();
    for (size_t i = 1; i < keys.size(); ++i) {
      if (keys[i].value <= keys[i - 1].value) continue;
      ++wraps;
      EXPECT_NEAR(keys[i].time - keys[i - 1].time, BannerSnow::kWrapGap, 1e-4) << flake;
    }
    EXPECT_EQ(wraps, 1) << flake;
  }
}

// The recording fills the clip that the template's animator plays, whatever its name.
TEST_F(BannerSnowRecordingTest, TheRecordingFillsTheAnimatorsFirstClip) {
  const Handle<Node> area = Build(R"(
    <Node size="400 500">
      <Animator initial="fall"><clips><Clip name="fall" loop="true" length="10"/><Clip name="other"/></clips></Animator>
      <BannerSnow/>
      <Node name="a" size="10"><Image/></Node>
    </Node>)");
  const Handle<Animator> animator = area->GetComponent<Animator>();
  StepFrames();
  StepSeconds(10.5f);
  ASSERT_TRUE(area->GetComponent<BannerSnow>()->IsCreated());
  ASSERT_EQ(animator->Clips().size(), 2u);
  const AnimationClip& fall = animator->Clips().front();
  EXPECT_EQ(fall.name, "fall");
  EXPECT_EQ(fall.tracks.size(), 3u) << "x, y and alpha of the one flake";
  EXPECT_TRUE(fall.loop);
  EXPECT_FLOAT_EQ(fall.length, BannerSnow::kTime);
  EXPECT_EQ(animator->CurrentClip(), "fall");
}

}  // namespace
}  // namespace dotloom
