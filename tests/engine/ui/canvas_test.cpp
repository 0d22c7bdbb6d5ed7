/*
 * Checks how canvases scale to the screen, sort their graphics, clip them and answer hits. Most
 * tests build a small scene from markup and then ask two questions about a point: which colour is
 * on top, from a batch filled by the fixture's canvas, and which nodes are hit, from a query over
 * all canvases. The two can rightly differ, because a canvas with its own sorting is hit but is
 * not part of that batch, and a clear graphic can still take pointers.
 */
#include <gmock/gmock.h>

#include "canvas_fixture.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using CanvasTest = CanvasFixture;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// The order is kept as the query gives it, front to back, so the tests can check sorting as well
// as membership.
std::vector<std::string> NamesAt(Vec2 screen) {
  std::vector<std::string> names;
  for (const Handle<Node>& node : HitAllCanvases(screen)) names.push_back(node->Name());
  return names;
}

TEST_F(CanvasTest, TheReferenceSizeAlwaysFitsTheScreen) {
  const struct {
    Vec2i screen;
    float scale;
    Vec2 size;
  } cases[] = {{{540, 960}, 0.5f, {1080, 1920}},
               {{540, 1200}, 0.5f, {1080, 2400}},
               {{600, 960}, 0.5f, {1200, 1920}},
               {{384, 512}, 0.25f, {1536, 2048}}};
  Show("");
  // The smaller of the two ratios wins: 540 by 1200 gives 540/1080 = 0.5 and 1200/1920 = 0.625, so
  // the scale is 0.5 and the spare height makes the canvas 2400 high. The last screen would get
  // 512/1920 = 0.267 by that sum, but 0.25 is expected, so it is measured against a larger
  // reference.
  for (const auto& [screen, scale, size] : cases) {
    Screen::Set({.size = screen});
    EXPECT_EQ(m_canvas->ScaleFactor(), scale);
    EXPECT_EQ(m_canvas->GetNode()->Size(), size);
    EXPECT_EQ(ScreenRect(*m_canvas->GetNode()), Screen::Bounds());
  }
}

TEST_F(CanvasTest, ACameraCanvasFollowsItsCameraAndConvertsPointsBothWays) {
  for (const std::string orthographic : {"true", "false"}) {
    const Handle<Node> root = Build(R"(<Node>
      <Node name="eye" pos="3 4 -10"><Camera viewport="0 0.5 0.5 0.5" orthographic=")" +
                                    orthographic + R"("/></Node>
      <Node><Canvas mode="Camera" camera="#eye"/>
        <Node name="box" anchor="top-right" size="200"><Image/></Node>
      </Node></Node>)");
    // The camera is turned after the canvas was built, so the canvas has to follow it before the
    // points below are right.
    root->Find("eye")->SetLocalEulerAngles({10, 20, 30});
    StepFrames();
    const Node& box = *root->Find("box");
    // The viewport covers x 0 to 540 and y 960 to 1920, which gives a scale of 0.5. The 200-unit
    // box is then 100 pixels wide in the corner at (540, 1920).
    EXPECT_LT(glm::distance(ScreenRect(box).Min(), Vec2(440, 1820)), 0.1f);
    // Local points count from the box's top right corner: (500 - 540, 1900 - 1920) / 0.5 = (-80,
    // -40).
    EXPECT_LT(glm::distance(ScreenToLocal(box, {500, 1900}).value(), Vec2(-80, -40)), 0.1f);
    EXPECT_THAT(NamesAt({500, 1900}), ElementsAre("box"));
    root->Find("eye")->GetComponent<Camera>()->SetTarget(RenderTexture::Create(1080, 1920));
    EXPECT_THAT(NamesAt({500, 1900}), IsEmpty()) << "a canvas drawn into a texture is not on the screen";
    root->DestroyNow();
  }
}

TEST_F(CanvasTest, AStillCanvasAsksForNoRedraw) {
  Build(R"(<Node name="eye" pos="0.3 7.1 -10" rotation="10 20 30"><Camera size="3.3"/>
             <Node><Canvas mode="Camera" camera="#eye"/></Node>
           </Node>)");
  Show(R"(<Node size="50" pos="-900 0"><Spinner/></Node>)");
  StepFrames(2);
  Draw();
  // Drops the requests made while the scene was set up, so that the next read tells only of the
  // frame in between.
  World::TakeRedrawRequest();
  StepFrames();
  EXPECT_FALSE(World::TakeRedrawRequest());

  Show(R"(<Node size="50"><Spinner/></Node>)");
  Draw();
  World::TakeRedrawRequest();
  StepFrames();
  EXPECT_TRUE(World::TakeRedrawRequest()) << "a spinner in sight keeps turning";
}

TEST_F(CanvasTest, LaterSiblingsAndHigherOrdersAreInFront) {
  const Handle<Node> square = Show(R"(
    <Node name="lifted" size="20"><Canvas overrideSorting="true" sortingOrder="1"/><Image/></Node>
    <Node name="red" size="100"><Image color="#FF0000"/></Node>
    <Node name="blue" size="100"><Canvas sortingOrder="5"/><Image color="#0000FF"/></Node>
    <Node name="ghost" size="20"><Image color="#00000000" raycast="false"/></Node>)");
  // The lifted image is in front here too, but it has a canvas of its own sorting and so is
  // missing from this batch. The order of 5 on blue has no effect without overrideSorting; blue
  // wins as the later sibling.
  EXPECT_EQ(ColorAt({100, 100}), kBlue);
  EXPECT_THAT(NamesAt({100, 100}), ElementsAre("lifted", "blue", "red"));
  square->Find("red")->SetAsLastSibling();
  square->Find("lifted")->SetAsLastSibling();
  EXPECT_EQ(ColorAt({100, 100}), kRed) << "the lifted canvas is drawn by itself";
  square->Find("blue")->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_THAT(NamesAt({100, 100}), ElementsAre("lifted", "red"));
  m_canvas->SetEnabled(false);
  EXPECT_THAT(NamesAt({100, 100}), IsEmpty());
}

TEST_F(CanvasTest, WhatIsOutOfSightIsNeitherDrawnNorHit) {
  for (const std::string place : {R"(pos="3.402823e38 3.402823e38")", R"(pos="0 -3.402823e38" scale="2")",
                                  R"(scale="0")", R"(scale="1 0")", R"(pos="5000 0")", R"(active="false")"}) {
    Show(R"(<Node size="100" )" + place + R"(><Image radius="9"/><Node size="100"><Image/></Node></Node>)");
    EXPECT_TRUE(Draw().Calls().empty()) << place;
    EXPECT_THAT(NamesAt({100, 100}), IsEmpty()) << place;
  }
  // A zero z scale makes the 3D matrix singular, yet the node still has an area on screen and must
  // be both drawn and hit.
  Show(R"(<Node name="flat" size="100" scale="1 1 0"><Image color="#FF0000"/></Node>)");
  EXPECT_EQ(ColorAt({100, 100}), kRed);
  EXPECT_THAT(NamesAt({100, 100}), ElementsAre("flat"));
}

TEST_F(CanvasTest, AMaskClipsDrawingAndHitsButNotItsSiblings) {
  Show(R"(<Node size="100"><RectMask radius="40"/><Node name="red" size="200"><Image color="#FF0000"/></Node></Node>
          <Node name="blue" anchor="top-left" size="20"><Image color="#0000FF" touchMargin="10"/></Node>)");
  EXPECT_EQ(ColorAt({55, 100}), kRed);
  EXPECT_FALSE(SampleAt({45, 100}));
  EXPECT_EQ(ColorAt({10, 190}), kBlue);
  EXPECT_THAT(NamesAt({55, 100}), ElementsAre("red"));
  EXPECT_THAT(NamesAt({45, 100}), IsEmpty());
  // The corner's arc has its centre at (90, 90) and a radius of 40, and this point is about 49
  // away from it. Only hits are checked here, as the sampler ignores rounding.
  EXPECT_THAT(NamesAt({55, 55}), IsEmpty()) << "the rounded corner";
  EXPECT_THAT(NamesAt({25, 175}), ElementsAre("blue")) << "the touch margin";
}

TEST_F(CanvasTest, GroupsMultiplyAlphaAndLetPointersThrough) {
  const Handle<CanvasGroup> outer = Show(R"(<CanvasGroup alpha="0.5"/>
    <Node name="inner" size="100"><CanvasGroup alpha="0.4"/><Image/></Node>)")
                                        ->GetComponent<CanvasGroup>();
  // 0.5 * 0.4 * 255 = 51. Once the outer group is disabled, only 0.4 * 255 = 102 is left.
  EXPECT_EQ(ColorAt({100, 100}).a, 51);
  outer->SetAlpha(0);
  EXPECT_TRUE(Draw().Calls().empty());
  EXPECT_THAT(NamesAt({100, 100}), ElementsAre("inner"));
  outer->SetBlocksRaycasts(false);
  EXPECT_THAT(NamesAt({100, 100}), IsEmpty());
  outer->SetEnabled(false);
  EXPECT_EQ(ColorAt({100, 100}).a, 102);
}

}  // namespace
}  // namespace dotloom
