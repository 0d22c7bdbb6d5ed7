/*
 * Checks where layout groups, fitters and tables put their children, and when a layout runs again.
 * Most tests build a tree from markup, let a frame lay it out and compare a one-line picture of
 * the sizes and positions. Others change a tree that has settled, to see that the change reaches
 * every node that depends on it and that trees left alone are not measured again.
 */
#include <fmt/format.h>

#include "engine/ui/layout/fitters.h"
#include "engine/ui/layout/layout_group.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// Like a text, it grows higher as it gets narrower.
class Wrapping : public Component, public LayoutSource {
 public:
  // The height is worked out from the current width, so it is right only if widths are settled
  // before heights are asked for. At 100 wide it is 100, at 400 it is 25.
  LayoutSizes GetLayoutSizes(Axis axis) override {
    return {.preferred = axis == Axis::Horizontal ? 1000 : 10000 / GetNode()->Size().x};
  }
  // Counts calls for both axes together, so one full pass adds two.
  void MeasureLayout(Axis) override { ++measured; }

  int measured = 0;
};
DOTLOOM_COMPONENT(Wrapping)

// "WxH: left,top WxH; ..." of a node and its active children.
std::string Picture(const Handle<Node>& node) {
  std::string text = fmt::format("{:g}x{:g}:", node->Size().x, node->Size().y);
  for (const auto& child : node->Children()) {
    if (!child->IsActiveSelf()) continue;
    const Rect box = child->WorldRect();
    const Rect outer = node->WorldRect();
    // World y grows upwards, so the top is the distance between the two upper edges. Positions are
    // relative to the node, wherever it stands.
    text += fmt::format(" {:g},{:g} {:g}x{:g};", box.x - outer.x, outer.Max().y - box.Max().y, box.width, box.height);
  }
  return text;
}

using LayoutTest = WorldTest;

TEST_F(LayoutTest, GroupsPlaceTheirChildren) {
  // Centred with a spacing of 10, these take 40 + 10 + 60 = 110 of 200 and start at 45. With
  // expandWidth, the spare 100 is split into slots of 90 and 110, and each box sits in the middle
  // of its slot, at 25 and 115.
  const std::string boxes = R"(<Node size="40 20"/><Node size="60 30" pivot="0 1"/>)";
  // At 120 wide, the 60 above the minimums is half of the 120 wanted, so each child gets half its
  // own wish: 20 + 50 = 70 and 40 + 10 = 50. At 220 the spare 40 is shared 1 to 3, giving 130 and
  // 90. At 10 the minimums hold and the children overflow.
  const std::string elastic = R"(<Node><LayoutElement minWidth="20" preferredWidth="120" flexibleWidth="1"/></Node>
      <Node><LayoutElement minWidth="40" preferredWidth="60" flexibleWidth="3" preferredHeight="10"/></Node>)";
  // A grid ignores the 35 and uses its cell size. In the table it sets the first row's height, so
  // the total is 35 + 2 + 10 = 47.
  const std::string three = R"(<Node/><Node><LayoutElement preferredHeight="35"/></Node><Node/>)";
  // With no children a fitted group shrinks to its padding, 5 + 5 = 10, and the spacing adds
  // nothing.
  const std::string fit = R"(<ContentSizeFitter horizontal="Preferred" vertical="Preferred"/>)";
  const struct {
    const char* size;
    const char* group;
    std::string rest;
    const char* picture;
  } cases[] = {
      {"200 100", R"(<HorizontalLayoutGroup spacing="10" align="Center"/>)", boxes,
       "200x100: 45,40 40x20; 95,35 60x30;"},
      {"200 100", R"(<VerticalLayoutGroup padding="1 2 3 4" align="BottomRight" reverse="true"/>)", boxes,
       "200x100: 157,76 40x20; 137,46 60x30;"},
      {"200 100", R"(<HorizontalLayoutGroup expandWidth="true" align="Top"/>)", boxes,
       "200x100: 25,0 40x20; 115,0 60x30;"},
      {"0", R"(<VerticalLayoutGroup padding="5 7" spacing="10"/>)", fit + boxes, "70x74: 5,7 40x20; 5,37 60x30;"},
      {"9", R"(<VerticalLayoutGroup padding="5" spacing="10"/>)", fit, "10x10:"},
      // Too little room for the minimums, some room, and room to spare.
      {"10 0", R"(<HorizontalLayoutGroup controlWidth="true"/>)", elastic, "10x0: 0,0 20x0; 20,0 40x0;"},
      {"120 0", R"(<HorizontalLayoutGroup controlWidth="true"/>)", elastic, "120x0: 0,0 70x0; 70,0 50x0;"},
      {"220 50", R"(<HorizontalLayoutGroup controlWidth="true" controlHeight="true"/>)", elastic,
       "220x50: 0,0 130x0; 130,0 90x10;"},
      {"110 0", R"(<GridLayoutGroup cellSize="50 20" spacing="10 5"/><ContentSizeFitter vertical="Preferred"/>)", three,
       "110x45: 0,0 50x20; 60,0 50x20; 0,25 50x20;"},
      {"0", R"(<GridLayoutGroup cellSize="50 20" rows="2"/>)", fit + three,
       "100x40: 0,0 50x20; 0,20 50x20; 50,0 50x20;"},
      {"0", R"(<GridLayoutGroup cellSize="0"/>)", fit + "<Node/>", "0x0: 0,0 0x0;"},
      {"0", R"(<TableLayoutGroup columnWidths="30 50" columnSpacing="4" rowSpacing="2" minRowHeight="10"/>)",
       fit + three, "84x47: 0,0 30x35; 34,0 50x35; 0,37 30x10;"},
      {"200 100", "", R"(<Node><AspectRatioFitter mode="FitInParent" ratio="0.5"/></Node>
          <Node><AspectRatioFitter mode="CoverParent" ratio="0.5"/></Node>
          <Node size="4"><AspectRatioFitter mode="WidthControlsHeight" ratio="0"/></Node>)",
       "200x100: 75,0 50x100; 0,-150 200x400; 98,48 4x4;"},
  };
  // Padding reads left, top, right, bottom: aligned bottom right with "1 2 3 4", the first box
  // ends 3 from the right and 4 from the bottom, at x = 200 - 3 - 40 = 157. An aspect ratio of 0
  // is ignored, and the node keeps its 4 by 4.
  for (const auto& [size, group, rest, picture] : cases) {
    const auto node = Build(fmt::format(R"(<Node size="{}">{}{}</Node>)", size, group, rest));
    StepFrames();
    EXPECT_EQ(Picture(node), picture) << group;
  }
}

// At 100 wide the words need 10000 / 100 = 100 in height and the card 100 / 2 = 50, which makes
// 150 in all.
constexpr const char* kColumn = R"(<Node size="100 0">
  <VerticalLayoutGroup controlWidth="true" controlHeight="true" expandWidth="true"/>
  <ContentSizeFitter vertical="Preferred"/>
  <Node name="row">
    <VerticalLayoutGroup controlWidth="true" controlHeight="true"/>
    <Node name="words"><Wrapping/></Node>
  </Node>
  <Node name="card"><AspectRatioFitter mode="WidthControlsHeight" ratio="2"/><LayoutElement/></Node>
</Node>)";

TEST_F(LayoutTest, HeightsFollowWidthsAndChangesReachTheRoot) {
  const auto column = Build(kColumn);
  RebuildLayoutNow(*column);
  EXPECT_EQ(Picture(column), "100x150: 0,0 100x100; 0,100 100x50;");

  // Each change adds to the ones before it, so the calls below depend on their order.
  const auto heightAfter = [&](const Action<>& change) {
    change();
    StepFrames();
    return column->Size().y;
  };
  const auto words = column->Find("words");
  const auto card = column->Find("card")->GetComponent<LayoutElement>();
  EXPECT_EQ(heightAfter([&] { column->SetSizeAlong(0, 400); }), 25 + 200);
  // The added element's height replaces the one the words ask for themselves, 25.
  EXPECT_EQ(heightAfter([&] { words->AddComponent<LayoutElement>()->SetPreferred(Axis::Vertical, 7); }), 7 + 200);
  EXPECT_EQ(heightAfter([&] { words->SetActive(false); }), 200);
  EXPECT_EQ(heightAfter([&] { card->SetIgnoreLayout(true); }), 0);
}

TEST_F(LayoutTest, AChildThatIsResizedPushesItsSiblings) {
  const auto row = Build(R"(<Node size="90 0"><HorizontalLayoutGroup/><Node size="10 0"/><Node size="5 0"/></Node>)");
  StepFrames();
  // The group does not control widths, so this size is the child's own, and setting it must mark
  // the parent for a new layout.
  row->Child(0)->SetSizeDelta({30, 0});
  StepFrames();
  EXPECT_EQ(Picture(row), "90x0: 0,0 30x0; 30,0 5x0;");
}

TEST_F(LayoutTest, OnlyMarkedTreesAreLaidOutAndOnlyOnce) {
  const auto changed = Build(kColumn);
  const auto still = Build(kColumn);
  StepFrames();
  changed->SetSizeAlong(0, 200);
  StepFrames(3);
  // The first layout and the one after the change make two passes. The two further frames must add
  // none.
  EXPECT_EQ(changed->GetComponentInChildren<Wrapping>()->measured, 4);  // Two axes a pass.
  EXPECT_EQ(still->GetComponentInChildren<Wrapping>()->measured, 2);
}

TEST_F(LayoutTest, ATreeInsideAnotherSettlesInTheSameFrame) {
  // The plain node in between has no group, so the inner group is a layout of its own, whose width
  // is known only once the outer one has run.
  const auto outer = Build(R"(<Node size="100"><VerticalLayoutGroup controlWidth="true" expandWidth="true"/>
    <Node><Node name="inner" anchor="stretch"><HorizontalLayoutGroup align="Right"/><Node size="10 0"/></Node></Node>
  </Node>)");
  StepFrames();
  outer->SetSizeAlong(0, 300);
  StepFrames();
  EXPECT_EQ(Picture(outer->Find("inner")), "300x0: 290,0 10x0;");
}

}  // namespace
}  // namespace dotloom
