// The my-works page's two scrolls as a player moves them: the outer one carries the banner strip, the inner one the
// list, and drags, flings and the wheel pass between them at the strip's edges.
#include <gtest/gtest.h>

#include "game/menu/full_page_scroll.h"
#include "game/menu/main_menu.h"
#include "game/menu/my_works/sub_page_scroll.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

// The page's speed curve, as the page template gives it, never stops the strip short of either end. The outer content
// is centre-pivoted and one strip taller than its view: it travels from -245 to +245.
constexpr char kPage[] = R"(<Node name="page" size="1080 1000"><Image/><RectMask/>
  <ScrollRect content="#content" horizontal="false" movement="Clamped"/>
  <FullPageScroll scrollRect="#." content="#banners" velocityCurve="0 0.5; 0.5 1; 1 0.5"/>
  <Node name="content" anchor="stretch" inset="0 0 0 -490">
    <Node name="banners" anchor="stretch-top" size="0 490"/>
    <Node name="lists" anchor="stretch" inset="0 490 0 0">
      <Node name="list" anchor="stretch"><Image/>
        <ScrollRect content="#grid" horizontal="false" movement="Clamped"/>
        <SubPageScroll scrollRect="#." fullPageScroll="#page"/>
        <Node name="grid" anchor="stretch-top" size="0 4000"/>
      </Node>
    </Node>
  </Node>
</Node>)";

class PageScrollTest : public PointerTest {
 protected:
  PageScrollTest() {
    FullPageScroll::SavedState = FullPageScroll::SavedIsOpenedState = true;
    page = Show(kPage);
    full = page->GetComponent<FullPageScroll>();
    outer = page->GetComponent<ScrollRect>();
    list = page->Find("content/lists/list")->GetComponent<ScrollRect>();
    coupler = list->GetComponent<SubPageScroll>();
  }
  ~PageScrollTest() override { FullPageScroll::SavedState = FullPageScroll::SavedIsOpenedState = true; }

  void OpenPanel() {
    full->SetIsContentActive(true);
    full->Init(MainMenu::BannerHeight);
    full->ShowBanners(true);
    StepFrames();
  }
  float OuterY() const { return page->Find("content")->AnchoredPosition().y; }
  float ListY() const { return page->Find("content/lists/list/grid")->AnchoredPosition().y; }
  void DragUp(float distance, int steps) {
    Press();
    for (int step = 0; step < steps; ++step) Move({0, distance / static_cast<float>(steps)});
    Release();
  }

  Handle<Node> page;
  Handle<FullPageScroll> full;
  Handle<ScrollRect> outer, list;
  Handle<SubPageScroll> coupler;
};

TEST_F(PageScrollTest, TheStripTravelsBetweenHalfItsHeightEitherWayAndNoFurther) {
  OpenPanel();
  EXPECT_TRUE(full->IsOpened());
  EXPECT_FLOAT_EQ(OuterY(), -245);
  full->HideBanners();
  EXPECT_TRUE(full->IsClosed());
  EXPECT_FLOAT_EQ(OuterY(), 245);
  // Pushed past the closed strip, the content comes back to half the strip's height.
  outer->SetEnabled(true);
  page->Find("content")->SetAnchoredPosition({0, 400});
  outer->OnValueChanged.Raise(outer->NormalizedPosition());
  EXPECT_FLOAT_EQ(OuterY(), 245);
}

TEST_F(PageScrollTest, AReleaseMidwayDrivesTheStripOnInItsLastDirection) {
  OpenPanel();
  outer->SetEnabled(true);
  for (const bool opening : {true, false}) {
    outer->SetNormalizedPosition(Axis::Vertical, 0.5f);
    outer->SetVelocity({0, opening ? -1.0f : 1.0f});  // The way it last moved.
    outer->OnValueChanged.Raise(outer->NormalizedPosition());
    full->SetLastActiveScrollVelocity(0);
    StepSeconds(1.5f);
    EXPECT_EQ(full->IsOpened(), opening) << opening;
    EXPECT_EQ(full->IsClosed(), !opening) << opening;
  }
}

// A finger on the strip itself drags the page's own scroll: let go midway and still, the strip goes on to an end.
TEST_F(PageScrollTest, AStripDraggedByItselfAndLetGoMidwayGoesOnToAnEnd) {
  OpenPanel();
  outer->SetEnabled(true);
  list->SetEnabled(false);
  Press({540, 1400});  // On the strip, above the lists.
  for (int step = 0; step < 6; ++step) Move({0, 40});
  const float held = OuterY();
  StepSeconds(0.5f);  // Held still: the strip stays under the finger.
  EXPECT_NEAR(OuterY(), held, 0.5f);
  EXPECT_TRUE(full->IsDragging());
  Release();
  const float released = outer->NormalizedPosition(Axis::Vertical);
  ASSERT_GT(released, 0.05f);
  ASSERT_LT(released, 0.95f);
  StepSeconds(1.5f);
  EXPECT_TRUE(full->IsOpened() || full->IsClosed()) << outer->NormalizedPosition(Axis::Vertical);
}

TEST_F(PageScrollTest, InitBringsBackTheStripAsTheLastPageLeftIt) {
  OpenPanel();
  FullPageScroll::SavedState = false;
  full->Init(MainMenu::BannerHeight);
  EXPECT_TRUE(full->IsClosed());
  FullPageScroll::SavedState = true;
  FullPageScroll::SavedIsOpenedState = false;
  full->Init(MainMenu::BannerHeight);
  EXPECT_TRUE(full->IsClosed());
  full->ShowBanners(true);
  EXPECT_TRUE(full->IsOpened());
}

TEST_F(PageScrollTest, AnUpwardDragClosesTheStripAndCarriesOnIntoTheList) {
  OpenPanel();
  ASSERT_TRUE(list->IsEnabled());
  DragUp(900, 30);
  StepSeconds(0.5f);
  EXPECT_TRUE(full->IsClosed());
  EXPECT_TRUE(list->IsEnabled());
  EXPECT_FALSE(outer->IsEnabled());
  EXPECT_GT(ListY(), 100) << "the rest of the drag moves the list";
}

// The strip let go midway closes by itself; the list it hands over to moves on only after a quick release.
TEST_F(PageScrollTest, OnlyAQuickReleaseCarriesTheClosingStripsSpeedIntoTheList) {
  for (const float lastStep : {3.0f, 40.0f}) {
    SCOPED_TRACE(lastStep);
    OpenPanel();
    list->SetEnabled(true);
    outer->SetEnabled(false);
    list->SetNormalizedPosition(Axis::Vertical, 1);
    Press();
    for (int step = 0; step < 5; ++step) Move({0, 40});
    // The finger leaves the screen as it makes its last step.
    Input::Push(RawInput::Finger{.step = RawInput::Step::Up, .position = kCentre + Vec2(0, 200 + lastStep)});
    StepFrames();
    StepSeconds(1.5f);
    ASSERT_TRUE(full->IsClosed());
    EXPECT_TRUE(list->IsEnabled());
    if (lastStep <= StripListScroll::kSlowRelease) {
      EXPECT_FLOAT_EQ(ListY(), 0) << "a slow release gives the list no push";
    } else {
      EXPECT_GT(ListY(), 50) << "a quick one carries on into the list";
    }
  }
}

TEST_F(PageScrollTest, TheWheelScrollsTheListToItsTopAndThenOpensTheStrip) {
  OpenPanel();
  DragUp(900, 30);
  StepSeconds(0.5f);
  ASSERT_TRUE(full->IsClosed());
  for (int notch = 0; notch < 40 && !full->IsOpened(); ++notch) {
    Wheel({0, 1});
    StepSeconds(0.2f);
  }
  EXPECT_NEAR(ListY(), 0, 1);
  EXPECT_TRUE(full->IsOpened());
  // And back down: the strip closes before the list moves.
  Wheel({0, -1});
  StepSeconds(0.3f);
  EXPECT_NEAR(ListY(), 0, 1);
  EXPECT_LT(outer->NormalizedPosition(Axis::Vertical), 1);
}

TEST_F(PageScrollTest, WithoutAPanelEveryHandOverLeavesTheListActiveAtItsTop) {
  for (const bool toList : {true, false}) {
    coupler->SetScrollActiveAndTranslateVelocity(toList, true);
    EXPECT_TRUE(list->IsEnabled());
    EXPECT_FALSE(outer->IsEnabled());
    EXPECT_NEAR(ListY(), 0, 1);
  }
}

// Before the page switches lists, a strip left part way is snapped open with both scrolls at their tops and still;
// an open or closed strip is left as it is.
TEST_F(PageScrollTest, SwitchingListsWithTheStripPartWaySnapsItOpenOverTheListsTop) {
  OpenPanel();
  for (const float position : {0.5f, 0.0f}) {
    SCOPED_TRACE(position);
    outer->SetEnabled(true);
    outer->SetNormalizedPosition(Axis::Vertical, position);
    outer->SetVelocity({0, 300});
    list->SetEnabled(false);
    list->SetNormalizedPosition(Axis::Vertical, 0.5f);
    coupler->SetSateScrollToBannerView();
    const bool partWay = position > 0;
    EXPECT_EQ(full->IsOpened(), partWay);
    EXPECT_EQ(list->IsEnabled(), partWay);
    if (partWay) {
      EXPECT_NEAR(ListY(), 0, 1);
      EXPECT_EQ(outer->Velocity(), Vec2(0, 0));
    }
  }
}

}  // namespace
}  // namespace dotloom
