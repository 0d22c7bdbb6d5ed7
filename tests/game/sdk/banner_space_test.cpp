/*
 * Checks the banner's size and place, and the layout room kept for it, on simulated screens. The
 * first two tests call the helper directly and compare pixels, dp and fractions of the screen. The
 * other two build a small canvas whose space node holds a layout element and a banner space, show
 * a banner through the facade, then read the room and the state of the node named as child. Screen
 * metrics, the tablet choice and the screen wrapper are shared state, so a screen is set before
 * the nodes are built and the fixture restores it all afterwards.
 */
#include "game/sdk/banner_space.h"

#include <gmock/gmock.h>

#include "ads_test_fixture.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_element.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/screen_utils.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/layout/screen_format.h"

namespace dotloom {
namespace {

using testing::FloatNear;

// A screen of a given size and density, with the safe area starting at the bottom edge.
class BannerSpaceTest : public AdsTest {
 protected:
  // Reads the metrics before a test can change them, so that the destructor has the real starting
  // values to put back.
  BannerSpaceTest() : m_before(Screen::Metrics()) {
    // With no status bar height, the expected positions depend on the screen size and density
    // alone.
    Answer("com.corvalune.core.CoreOrrinUtils", "GetStatusBarHeight", [] { return 0; });
  }
  ~BannerSpaceTest() override {
    Screen::Set(m_before);
    Canvas::SetTablet(std::nullopt);
    ScreenToolWrapper::ResetForTest();
  }
  // Filled by the answer that takes a height; the one without arguments leaves it alone.
  std::vector<int> askedHeights;  // What the ads module was asked for the banner's place.

  void UseScreen(Vec2i size, float density, bool tablet = false) {
    // Android counts 160 dpi as density 1, so 2.625 becomes 420 dpi.
    Screen::Set({.size = size, .dpi = density * 160});
    Canvas::SetTablet(tablet);
    // Must follow the two settings above, so that nothing the wrapper worked out for the earlier
    // screen is used for this one.
    ScreenToolWrapper::ResetForTest();
  }

 private:
  ScreenMetrics m_before;
};

TEST_F(BannerSpaceTest, TheBannerIsAsHighAsTheScreenIsWideExceptOnSquarishScreens) {
  struct Case {
    Vec2i size;
    float density;
    bool tablet;
    float pixels;
  };
  const Case cases[] = {
      {{1080, 2400}, 2.625f, false, 168.75f},  // 50 x 1080 / 320, under the limit of 360.
      {{600, 4000}, 2, false, 93.75f},        {{1200, 1920}, 2, false, 100},  // Exactly 1.6: 50 dp.
      {{1200, 1920}, 2, true, 180},                                           // 90 dp.
      {{2000, 2600}, 3, false, 150},
  };
  // The height follows the shape first and the density second: 600 x 4000 gives 50 x 600 / 320 =
  // 93.75 whatever the density, while 2000 x 2600 (ratio 1.3) falls back to 50 dp, which is 150
  // pixels at density 3.
  for (const Case& c : cases) {
    UseScreen(c.size, c.density, c.tablet);
    EXPECT_FLOAT_EQ(AdaptiveBannerHelper::GetHeightForAdaptiveBanner(), c.pixels) << c.size.x << "x" << c.size.y;
  }
  UseScreen({1080, 2400}, 2.625f);
  // The same 168.75 pixels divided by the density of 2.625 give 64.2857 dp, hence the tolerance.
  EXPECT_THAT(AdaptiveBannerHelper::GetDPHeightForAdaptiveBanner(), FloatNear(64.29f, 0.01f));
}

TEST_F(BannerSpaceTest, TheRectangleSitsOnTheSafeZone) {
  UseScreen({1080, 2400}, 3);
  const Rect rect = AdaptiveBannerHelper::GetRect();
  EXPECT_FLOAT_EQ(rect.x, 0);
  // The rectangle is in fractions of the screen. Its lower edge lies 48 pixels above the bottom: y
  // plus height is 1 - 48 / 2400 = 0.98.
  EXPECT_FLOAT_EQ(rect.y, 1 - (168.75f + 48) / 2400);
  EXPECT_FLOAT_EQ(rect.width, 1);
  EXPECT_FLOAT_EQ(rect.height, 168.75f / 2400);
  // A left edge at 700 is past 540, the middle of this 1080 wide screen, and comes back as 0.
  EXPECT_EQ(AdaptiveBannerHelper::GetNativeBannerRect({700, 0, 300, 100}).x, 0) << "beyond the middle";
}

TEST_F(BannerSpaceTest, ASpaceReservesTheBannerAndItsPaddingAFrameAfterItStarts) {
  // Grants whatever height is asked for, so the reserved room shows the game's own calculation.
  Answer(kAds, "GetBannerHeight", [this](int wanted) {
    askedHeights.push_back(wanted);
    return wanted;
  });
  Answer(kAds, "GetBannerHeight", [] { return 160; });
  StartAds();
  // The banner has to be on screen before the space starts, since a space without a banner keeps
  // no room.
  CorvaLunePluginWrapper::Instance().ShowBanner(AdsWrapper::kMenuScreenPlace, 0);
  for (const bool tablet : {false, true}) {
    UseScreen({1080, 1920}, 1, tablet);
    // The list outlives a pass of the loop; without this the tablet would inherit the phone's
    // request.
    askedHeights.clear();
    const Handle<Node> node = Build(
        R"(<Node><Canvas/><Node name="space"><LayoutElement/><BannerSpace topPaddingDp="10" child="#mark"/></Node>)"
        R"(<Node name="mark" active="false"/></Node>)");
    const Handle<BannerSpace> space = node->Find("space")->GetComponent<BannerSpace>();
    // The first frame starts the space and the second applies the room, so the marked node is
    // still inactive in between.
    StepFrames(1);
    EXPECT_FALSE(node->Find("mark")->IsActiveSelf());
    StepFrames(1);
    // A phone's adaptive banner is 168.75 dp high here, a tablet's 90 dp; the canvas of a tablet is larger.
    const float expected =
        tablet ? static_cast<float>(DimensionTool::DpToCanvasPx(100, *node->GetComponent<Canvas>())) : 179;
    EXPECT_FLOAT_EQ(space->Height(), expected) << tablet;
    EXPECT_FLOAT_EQ(node->Find("space")->GetComponent<LayoutElement>()->GetLayoutSizes(Axis::Vertical).preferred,
                    expected);
    EXPECT_TRUE(node->Find("mark")->IsActiveSelf());
    EXPECT_EQ(askedHeights.size(), tablet ? 0u : 1u) << "only phones place the adaptive banner";
    node->Destroy();
  }
}

// As shipped the device has no banner fill: a shown banner that the native side cannot measure takes no room, and
// the room follows the banner as it is shown and hidden.
TEST_F(BannerSpaceTest, TheRoomIsKeptOnlyWhileABannerIsOnScreen) {
  // Both answers read this variable when called, so changing it later changes what the native side
  // reports.
  int nativeHeight = 0;
  Answer(kAds, "GetBannerHeight", [&](int) { return nativeHeight; });
  Answer(kAds, "GetBannerHeight", [&] { return nativeHeight; });
  AdsWrapper& ads = StartAds();
  CorvaLunePluginWrapper& facade = CorvaLunePluginWrapper::Instance();
  UseScreen({1080, 1920}, 1);
  facade.ShowBanner(AdsWrapper::kMenuScreenPlace, 0);
  const Handle<Node> node =
      Build(R"(<Node><Canvas/><Node name="space"><LayoutElement/><BannerSpace child="#mark"/></Node>)"
            R"(<Node name="mark" active="false"/></Node>)");
  const auto room = [&] {
    return node->Find("space")->GetComponent<LayoutElement>()->GetLayoutSizes(Axis::Vertical).preferred;
  };
  StepFrames(2);
  // The height the space works out and the room it takes are separate: the first is positive even
  // with no fill, while the layout gets 0.
  EXPECT_GT(node->Find("space")->GetComponent<BannerSpace>()->Height(), 0);
  EXPECT_FLOAT_EQ(room(), 0) << "no fill";
  EXPECT_FALSE(node->Find("mark")->IsActiveSelf());

  nativeHeight = 168;
  // The banner is hidden and shown again so that it is measured anew with the height of 168.
  facade.HideBanner(AdsWrapper::kMenuScreenPlace);
  facade.ShowBanner(AdsWrapper::kMenuScreenPlace, 0);
  // The event is raised by hand and no frame is stepped, so the space has to update its layout and
  // the marked node inside the handler.
  ads.OnBannerEnableChanged.Raise();
  EXPECT_FLOAT_EQ(room(), node->Find("space")->GetComponent<BannerSpace>()->Height());
  EXPECT_TRUE(node->Find("mark")->IsActiveSelf());

  facade.HideBanner(AdsWrapper::kMenuScreenPlace);
  ads.OnBannerEnableChanged.Raise();
  EXPECT_FLOAT_EQ(room(), 0) << "hidden";
  EXPECT_FALSE(node->Find("mark")->IsActiveSelf());
  node->Destroy();
}

}  // namespace
}  // namespace dotloom
