/*
 * Builds small node trees from markup, steps the world and compares the sizes, positions and font
 * sizes that come out with numbers worked out by hand. Tests that depend on the screen set it
 * before they build their tree. A later change to a tree shows after StepFrames, or after a direct
 * call such as Refit. The last test is a plain table of values and needs no world.
 */
#include "engine/input/event_system.h"
#include "engine/ui/text.h"
#include "game/core/my_system_info.h"
#include "game/ui/layout/custom_groups.h"
#include "game/ui/layout/platform_switches.h"
#include "game/ui/layout/screen_format.h"
#include "game/ui/layout/size_fitters.h"
#include "game/ui/widgets/best_fit.h"
#include "support/pointer_fixture.h"

namespace dotloom {

namespace {

using GameLayoutTest = PointerTest;

TEST_F(GameLayoutTest, TheFitterKeepsToItsMaximumAndStopsAfterASecond) {
  const auto node = Show(R"(<Node><LayoutElement preferredWidth="250"/>
      <CustomContentSizeFitter horizontal="Preferred" maxWidth="300"/></Node>)");
  // The fitter adds 20 to the preferred 250. After DebugInit below, 290 + 20 = 310 is cut to the
  // maximum of 300.
  EXPECT_EQ(node->Size().x, 270);
  StepSeconds(1.1f);
  node->GetComponent<LayoutElement>()->SetPreferred(Axis::Horizontal, 290);
  StepFrames();
  EXPECT_EQ(node->Size().x, 270);
  node->GetComponent<CustomContentSizeFitter>()->DebugInit();
  StepFrames();
  EXPECT_EQ(node->Size().x, 300);
}

TEST_F(GameLayoutTest, ChildrenAreSpreadEvenlyAndMarkedOnesByTheirKeys) {
  const auto group = Show(R"(<Node size="400"><CustomVerticalLayoutGroup/>
      <Node size="100"/><Node active="false" size="100"/><Node size="100"/></Node>)");
  // Free space is shared equally by the active children: 400 - 200 gives each 100, half on either
  // side, so the centres fall at 50 + 50 = 100 and 200 + 100 = 300. The inactive child takes no
  // share.
  EXPECT_EQ(group->Child(0)->AnchoredPosition().y, -100);
  EXPECT_EQ(group->Child(2)->AnchoredPosition().y, -300);

  // Once marked children exist the unmarked ones no longer count, and siblingIndex decides the
  // order, not creation. At a height of 800 the sizes 300 and 100 leave 400 free, 100 on either
  // side of each: 100 + 150 = 250 and 500 + 100 + 50 = 650.
  const auto second = Build(R"(<Node size="100"><CustomVerticalLayoutGroupElement siblingIndex="2"/></Node>)", group);
  const auto first = Build(R"(<Node size="300"><CustomVerticalLayoutGroupElement siblingIndex="1"/></Node>)", group);
  group->SetSize({400, 800});
  StepFrames();
  EXPECT_EQ(first->AnchoredPosition().y, -250);
  EXPECT_EQ(second->AnchoredPosition().y, -650);
}

TEST_F(GameLayoutTest, SizesFollowFromOtherSizes) {
  const auto column = Show(R"(<Node><CustomVerticalSizeFitter spacing="7"/>
      <Node><LayoutElement minHeight="50" preferredHeight="30"/></Node>
      <Node size="220 10"><LayoutElement/><HeightDependsOnWidth dependType="WidthMinus20Div2"/></Node></Node>)");
  column->GetComponentInChildren<HeightDependsOnWidth>()->Init();
  StepFrames(2);
  // The first child counts with 50, since a minimum above the preferred height wins, and the
  // second with (220 - 20) / 2 = 100. The spacing of 7 is not part of this total.
  EXPECT_EQ(column->Size().y, 150);

  const auto table = Show(R"(<Node size="1003 10"><FlexibleRowSpacingGroupWithHeader columnWidths="200 200 200"/>
      <Node size="200"/><Node size="200"/></Node>)");
  EXPECT_EQ(table->Child(1)->OffsetMin().x, 400);
}

TEST_F(GameLayoutTest, AButtonWidensToItsMaximumThenShrinksItsText) {
  const auto button =
      Show(R"(<Node><ButtonWithMaxTextSize text="#label" padding="20" defaultTextSize="46" maxSize="400"/>
      <Node name="label" size="10 60"><Text text="Go"/></Node></Node>)");
  const auto text = button->GetComponentInChildren<Text>();
  const float shortWidth = button->Size().x;
  EXPECT_FLOAT_EQ(shortWidth, text->PreferredWidth() + 40);

  text->SetText("Colour this picture right now");
  StepFrames(2);
  EXPECT_EQ(button->Size().x, 400);
  // At the maximum of 400 the text keeps 400 - 2 * 20 = 360, and its font size gives way.
  EXPECT_EQ(text->GetNode()->Size().x, 360);
  EXPECT_LT(text->Layout().fontSize, 46);
  // Taking the request clears it, so one found after the next frames would mean that the button
  // never comes to rest.
  World::TakeRedrawRequest();
  StepFrames();
  EXPECT_FALSE(World::TakeRedrawRequest());

  text->SetText("Go");
  StepFrames();
  EXPECT_EQ(button->Size().x, shortWidth);
}

TEST_F(GameLayoutTest, EachOverrideAppliesToItsOwnScreenShapes) {
  // Height over width is 1.33, 1.5, 1.54 and 1.80. The 4:3 position reaches up to 1.5 and the 4:3
  // spacing up to 1.54, while the 3:2 height applies to 1.5 but not to 1.54. The scale runs from 1
  // at 4:3 to 2 at 16:9, so 1.5 gives 1 + (1.5 - 1.333) / 0.444 = 1.375, and 1.80 stays at 2.
  const struct {
    Vec2i screen;
    float fontSize, x, spacing, height, scale;
    bool tablet;
  } cases[] = {{{1536, 2048}, 100, 9, 5, 1, 1, true},
               {{1080, 1620}, 38, 9, 5, 70, 1.38f, true},
               {{1000, 1540}, 38, 0, 5, 1, 1.47f, false},
               {{1080, 1940}, 38, 0, 0, 1, 2, false}};
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.screen.y);
    Screen::Set({.size = expected.screen});
    const auto node = Show(R"(<Node><Text/><VerticalLayoutGroup/><LayoutElement minHeight="1"/><ScreenFontSize/>
        <ScreenFormatPos pos_4x3="9 0"/><ScreenFormatLayoutGroup spacing4_3="5"/><ScreenFormatRectSize/>
        <ScreenFormatScale scale9x16="2"/><TabletView isActive="true" defaultView="#phone" tabletView="#tablet"/>
        <Node name="phone"/><Node name="tablet"/>
        <Node name="cell"><LayoutElement minHeight="1"/><ScreenFormatLayoutElement3_2 newHeight="70"/></Node></Node>)");
    EXPECT_EQ(node->GetComponent<Text>()->FontSize(), expected.fontSize);
    EXPECT_EQ(node->AnchoredPosition().x, expected.x);
    EXPECT_EQ(node->GetComponent<LinearLayoutGroup>()->Spacing(), expected.spacing);
    EXPECT_EQ(LayoutSizesOf(*node->Find("cell"), Axis::Vertical).minimum, expected.height);
    EXPECT_EQ(LayoutSizesOf(*node, Axis::Vertical).minimum, expected.tablet ? 100 : 1);
    EXPECT_NEAR(node->LocalScale().x, expected.scale, 0.01f);
    EXPECT_EQ(node->Find("tablet")->IsActiveSelf(), expected.tablet);
    EXPECT_NE(node->Find("phone")->IsActiveSelf(), expected.tablet);
  }
}

TEST_F(GameLayoutTest, SizesComeFromTheCanvasAndTheDensity) {
  Screen::Set({.size = {540, 960}, .dpi = 200});
  const auto page = Show(R"(<Node><DynamicDragThreshold/>
      <Node><LayoutElement/><ScreenLayoutElement extends="40" heightDependsOnWidth="true" extraHeight="5"/></Node>
      <Node><ScreenSizer extends="40" heightDependsOnWidth="true" extraHeight="5" extraHeight3x4="9"/></Node>
      <Node><PixelSize pixels="40"/></Node></Node>)");
  StepFrames();
  // The canvas is 1080 wide, twice the screen's 540 pixels. The layout element takes 40 off both
  // sides and adds 5 to the remaining 1000.
  EXPECT_EQ(LayoutSizesOf(*page->Child(0), Axis::Vertical).minimum, 1005);
  // The sizer is narrowed to 1000 as well, but its height comes from the full width, 1080 + 5.
  EXPECT_EQ(page->Child(1)->Size(), Vec2(1000, 1085));
  EXPECT_FLOAT_EQ(page->Child(2)->Size().x, 50);
  EXPECT_EQ(EventSystem::DragThreshold(), 12);
  // Pixels are rounded before the canvas doubles them: 1 * 200 / 160 = 1.25 becomes 1 and gives 2,
  // and 3.75 becomes 4 and gives 8.
  EXPECT_EQ(DimensionTool::DpToCanvasPx(1, *page->GetComponentInParents<Canvas>()), 2);
  EXPECT_EQ(DimensionTool::DpToCanvasPx(3, *page->GetComponentInParents<Canvas>()), 8);
}

TEST_F(GameLayoutTest, TheTopSpacerCoversTheCutoutWithinLimits) {
  // The height is one more than the cutout, kept between 60 and 120: 31 is raised to 60, 80 gives
  // 81 and 201 is cut to 120.
  for (const auto& [cutout, height] : {std::pair{30, 60}, {80, 81}, {200, 120}}) {
    Screen::Set({.size = {1080, 1920}, .safeInsets = {0, cutout, 0, 0}});
    const auto spacer = Show("<Node><LayoutElement/><IphoneXExtraPixels/></Node>");
    StepFrames();
    EXPECT_EQ(LayoutSizesOf(*spacer, Axis::Vertical).minimum, height);
  }
  const auto strip = Show(R"(<Node size="60"><StatusBarHeight/></Node>)");
  EXPECT_FALSE(strip->IsActiveSelf());
  EXPECT_EQ(strip->WorldRect().Max().y, 1920);
}

TEST_F(GameLayoutTest, BestFitShrinksALongTextAndSwitchesItselfOff) {
  const auto node =
      Show(R"(<Node size="300 70"><Text text="Go" size="20"/><BestFit minSize="12" maxSize="50"/></Node>)");
  const auto text = node->GetComponent<Text>();
  EXPECT_EQ(text->Layout().fontSize, 50);
  StepSeconds(1.1f);
  EXPECT_FALSE(node->GetComponent<BestFit>()->IsEnabled());
  text->SetText(std::string(200, 'W'));
  // The component is off by now, but a direct Refit still runs and reads the current limits, so
  // the long text ends at 14 and not at the 12 from the markup.
  node->GetComponent<BestFit>()->MinSize = 14;
  node->GetComponent<BestFit>()->Refit();
  EXPECT_EQ(text->Layout().fontSize, 14);

  // A text hidden when a fit begins stays hidden, even where the layout asks to show it after a measured fit.
  const auto hidden =
      Show(R"(<Node size="300 70"><Text text="Go" enabled="false"/><BestFit enableAfterRefit="true"/></Node>)");
  hidden->GetComponent<Text>()->SetText("Gone");
  StepFrames(2);
  EXPECT_FALSE(hidden->GetComponent<Text>()->IsEnabled());
}

TEST_F(GameLayoutTest, AGroupOfTextsTakesTheSmallestSizeThatOneNeeds) {
  // The hidden text's box of 5 is far too small for a size of 33, so the checks below also show
  // that inactive texts are left out.
  const auto group = Show(R"(<Node><TextFontSizeMinimizer texts="#a #b #hidden"/>
      <Node name="a" size="200 50"><OrrinTextPro text="Go"/></Node>
      <Node name="b" size="200 50"><OrrinTextPro text="Go"/></Node>
      <Node name="hidden" size="5" active="false"><OrrinTextPro text="Go"/></Node></Node>)");
  const auto texts = group->GetComponentsInChildren<Text>();
  EXPECT_EQ(texts[0]->FontSize(), 33);
  texts[1]->SetText("Benachrichtigungen");
  StepFrames();
  EXPECT_LT(texts[0]->FontSize(), 33);
  EXPECT_EQ(texts[0]->FontSize(), texts[1]->FontSize());
  EXPECT_NEAR(texts[1]->PreferredWidth(), 195, 5);
  // The sizes have to grow again: a minimum kept from the longer word would leave both texts
  // small.
  texts[1]->SetText("Go");
  StepFrames();
  EXPECT_EQ(texts[0]->FontSize(), 33);
}

TEST(MySystemInfoTest, TextureQualityGoesByMemory) {
  // A size of 0 gets the middle quality, not the lowest. Otherwise the quality rises at exactly
  // 1000 and 2100 megabytes.
  for (const auto& [megabytes, quality] : {std::pair{0, 1}, {999, 0}, {1000, 1}, {2099, 1}, {2100, 2}}) {
    EXPECT_EQ(MySystemInfo::TextureQualityFor(megabytes), quality) << megabytes;
  }
}

}  // namespace

}  // namespace dotloom
