/*
 * Drives paged strips and list gestures with a simulated pointer and wheel, and reads back where
 * the content comes to rest. Open builds a strip from markup, sets it up with Reinit and keeps it
 * in m_strip, on which Swipe, Offset and Order then work. With even elements, page n of a
 * horizontal strip rests at x = -200 n and of a vertical one at y = 200 n. A release starts a
 * slide that takes time, so the clock is stepped before the result is checked.
 */
#include <map>

#include "game/menu/top_banner.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/scroll/fast_scroll_rect.h"
#include "game/ui/scroll/pull_handlers.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/scroll/skein_scroll_rect_infinity.h"
#include "game/ui/widgets/item_animation.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

class StripTest : public PointerTest {
 protected:
  static constexpr float kStep = 200;  // An element and its gap.

  // Elements named A, B, C and so on, in a view as large as one of them.
  template <class Strip = SkeinScrollRect>
  Handle<Strip> Open(int count, std::string_view settings = R"(horizontal="true" movement="Unrestricted")") {
    // The settings choose the axis by how they begin: horizontal has to be the first attribute, or
    // a vertical strip is built.
    const bool horizontal = settings.starts_with("horizontal");
    std::string elements;
    for (int i = 0; i < count; ++i) {
      elements += fmt::format(R"(<Node name="{:c}" size="180"><TopBannerUrl index="{}"/></Node>)", 'A' + i, i);
    }
    const auto view = Show(fmt::format(
        R"(<Node size="180"><Image/><{} content="#content" vertical="{}" {}/>
             <Node name="content" size="180"><{}LayoutGroup spacing="20"/>{}</Node></Node>)",
        std::same_as<Strip, SkeinScrollRect> ? "SkeinScrollRect" : "SkeinScrollRectInfinity", !horizontal, settings,
        horizontal ? "Horizontal" : "Vertical", elements));
    // Anchors and pivot at the top left corner make the content's offset 0 at the first element.
    // Reinit follows, so that the strip works from this placement.
    view->Child(0)->SetAnchors({0, 1}, {0, 1});
    view->Child(0)->SetPivot({0, 1});
    m_strip = view->GetComponent<Strip>();
    m_strip->Reinit();
    return m_strip.template As<Strip>();
  }
  // Lets go once the content is that far from where it was.
  void Swipe(float travel) {
    const float start = Offset().x;
    Press();
    // The first move turns the press into a drag. The second is worked out from where the content
    // really is, so that it ends at start + travel whatever the drag threshold took.
    Move({Sign(travel) * 40, 0});
    EXPECT_TRUE(m_strip->Moving());
    Move({start + travel - Offset().x, 0});
    Release();
    StepSeconds(1);
  }
  Vec2 Offset() const { return m_strip->Content()->AnchoredPosition(); }
  std::string Order() const {
    std::string names;
    for (const auto& element : m_strip->Content()->Children()) names += element->Name();
    return names;
  }

  Handle<PagedStrip> m_strip;
};

TEST_F(StripTest, SpringsBackUnderFiveUnitsAndPagesFromFive) {
  const auto strip = Open(8);
  int swipes = 0, slides = 0;
  strip->OnSwipe.Add(strip, [&] { ++swipes; });
  strip->OnSlideToIndex.Add(strip, [&](int) { ++slides; });
  // Element 3 rests at -600. A pull of -500 ends at -1100, which is 5.5 steps, and goes to 5; -520
  // ends at 5.6 steps and goes to 6. A pull of 5 already turns a page, although 3 is still the
  // nearest.
  const struct {
    int from;
    float travel;
    int to;
  } cases[] = {{3, -4.75f, 3}, {3, 4.75f, 3}, {3, 0, 3},  {3, -5, 4},  {3, 5, 2},
               {3, -500, 5},   {3, -520, 6},  {0, 90, 0}, {7, -90, 7}, {0, 200, 0}};
  for (const auto& [from, travel, to] : cases) {
    SCOPED_TRACE(travel);
    strip->SetIndex(from);
    swipes = slides = 0;
    Swipe(travel);
    EXPECT_EQ(strip->CurrentElement(), to);
    EXPECT_EQ(Offset().x, -kStep * to);
    EXPECT_FALSE(strip->Moving());
    // A drag counts as a swipe even when it springs back, while a slide needs a new index.
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(slides, to != from);
  }
}

TEST_F(StripTest, AVerticalStripPagesOneAtATimeAndNeverSlidesToAnIndex) {
  const auto strip = Open(5, R"(movement="Unrestricted")");
  for (const auto& [pixels, to] : {std::pair{20, 1}, {120, 2}, {-20, 1}, {-20, 0}, {-20, 0}}) {
    Press();
    Move({0, pixels});
    Release();
    StepSeconds(1);
    EXPECT_EQ(Offset(), Vec2(0, to * kStep));
  }
  // A vertical strip ignores this call, and its callback must not run either.
  strip->MoveToIndex(3, [] { ADD_FAILURE(); });
  StepSeconds(1);
  EXPECT_EQ(strip->CurrentElement(), 0);
}

TEST_F(StripTest, AHardEndDoesNotGive) {
  const auto strip = Open(3, R"(horizontal="true" elasticity="0")");
  for (const auto& [end, pixels] : {std::pair{0, 40}, {2, -40}}) {
    strip->SetIndex(end);
    Press();
    Move({pixels, 0});
    // Checked while the pointer still holds, since a strip that gave and sprang back would pass
    // the checks after the release.
    EXPECT_EQ(Offset().x, -kStep * end);
    Release();
    StepSeconds(1);
    EXPECT_EQ(Offset().x, -kStep * end);
    EXPECT_EQ(strip->CurrentElement(), end);
  }
}

TEST_F(StripTest, AVerticalHardEndKeepsTheLastElement) {
  const auto strip = Open(3, R"(elasticity="0")");
  strip->SetIndex(2);
  Press();
  Move({0, 60});
  Release();
  StepSeconds(1);
  EXPECT_EQ(strip->CurrentElement(), 2);
  EXPECT_EQ(Offset().y, 2 * kStep);
}

TEST_F(StripTest, AVerticalHardEndHoldsEitherEndAgainstAPull) {
  for (const int end : {0, 2}) {
    const auto strip = Open(3, R"(elasticity="0")");
    strip->SetIndex(end);
    Press();
    Move({0, end == 0 ? -60.0f : 60.0f});  // Outwards: down the screen at the top, up it at the bottom.
    Release();
    StepSeconds(1);
    EXPECT_EQ(strip->CurrentElement(), end);
    EXPECT_NEAR(Offset().y, end * kStep, 0.01f);
    strip->GetNode()->DestroyNow();
  }
}

TEST_F(StripTest, TheWheelTurnsPagesWithinTheEnds) {
  for (const bool horizontal : {true, false}) {
    const auto strip = Open(3, horizontal ? R"(horizontal="true")" : "");
    std::vector<int> changes;
    strip->OnChangedIndex.Add(strip, [&](int index) { changes.push_back(index); });
    // The notch up at page 0 and the one down at page 2 report nothing. The two half notches
    // together bring the strip from 1 to 2.
    for (const float notches : {1.0f, -1.0f, -0.5f, -0.5f, -1.0f, 1.0f}) {
      Wheel({0, notches});
      StepSeconds(0.5f);
    }
    EXPECT_EQ(changes, (std::vector{1, 2, 1}));
    strip->SetEnable(false);
    Wheel({0, 1});
    StepSeconds(0.5f);
    EXPECT_EQ(Offset(), horizontal ? Vec2(-kStep, 0) : Vec2(0, kStep));
    strip->GetNode()->DestroyNow();
  }
}

TEST_F(StripTest, TheWheelReachesTheEndOfARowPaddedToCentreItsElements) {
  // As the filter picker: three elements wide, with each end padded so that the current element stands mid-view.
  const auto view = Show(R"(<Node size="580 180"><Image/><SkeinScrollRect content="#content" vertical="false"
                              horizontal="true"/>
                            <Node name="content" size="180"><HorizontalLayoutGroup spacing="20" padding="200 0 200 0"/>
                              <Node name="A" size="180"/><Node name="B" size="180"/><Node name="C" size="180"/>
                            </Node></Node>)");
  view->Child(0)->SetAnchors({0, 1}, {0, 1});
  view->Child(0)->SetPivot({0, 1});
  m_strip = view->GetComponent<SkeinScrollRect>();
  m_strip->Reinit();
  // The content is 200 + 3 * 180 + 2 * 20 + 200 = 980 wide in a view of 580. That leaves 400 to
  // scroll, exactly the two steps to the last element, where the third turn finds the end.
  for (const int to : {1, 2, 2}) {
    Wheel({0, -1});
    StepSeconds(0.5f);
    EXPECT_EQ(m_strip->CurrentElement(), to);
  }
}

TEST_F(StripTest, ScalesFallWithDistanceAndTheIndexHoldsBetweenElements) {
  const auto strip = Open(3);
  std::map<int, float> scales;
  strip->OnScaleElement.Add(strip, [&](int index, float scale, float) { scales[index] = scale; });
  strip->SetIndex(0);
  EXPECT_TRUE(scales.empty());

  strip->Scale = 1.2f;
  Node::Create("host")->AddComponent<CoroutineController>();
  strip->SetActive(false);
  strip->SetActive(true);
  StepFrames(2);
  EXPECT_EQ(scales, (std::map<int, float>{{0, 1.2f}, {1, 1}, {2, 1}}));

  Press();
  Move({-40, 0});
  Move({-150 - Offset().x, 0});
  // The content stands at -150. Element 0 is 150 away and has no extra size left, and element 1 is
  // 50 away and has half of the extra 0.2. The index stays at 0 during the drag, though element 1
  // is nearer.
  EXPECT_FLOAT_EQ(scales[0], 1);
  EXPECT_FLOAT_EQ(scales[1], 1.1f);
  EXPECT_EQ(strip->CurrentElement(), 0);

  // Disabled in mid-drag, the strip must not stay marked as moving after the release.
  strip->SetEnable(false);
  Release();
  StepSeconds(1);
  EXPECT_FALSE(strip->Moving());
}

TEST_F(StripTest, ButtonsStartOneMoveAtATime) {
  const auto strip = Open(3);
  int clicks = 0;
  strip->OnNavigationButtonClick.Add(strip, [&] { ++clicks; });
  // Three calls in a row move a single page and report two clicks.
  strip->NextButtonClick();
  strip->NextButtonClick();
  strip->NextButtonClick(true);
  StepSeconds(1);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(strip->CurrentElement(), 1);
  for (int i = 0; i < 2; ++i) {
    strip->PrevButtonClick();
    StepSeconds(1);
  }
  EXPECT_EQ(Offset().x, 0);

  // The strip was set up with three elements. Destroying one without another Reinit makes the next
  // click throw.
  strip->Content()->Child(0)->DestroyNow();
  EXPECT_THROW(strip->NextButtonClick(), std::logic_error);
}

TEST_F(StripTest, AShortMoveAlwaysLeavesTheOrderAsItWas) {
  const auto strip = Open(5);
  // The target is placed beside the current element, so that the slide crosses one step instead of
  // four. Afterwards the order is restored and the content stands at the target's own place, -800.
  strip->ShortMoveToPageWithIndex(4);
  strip->ShortMoveToPageWithIndex(3);  // Refused.
  EXPECT_EQ(Order(), "AEBCD");
  StepSeconds(1);
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(Offset().x, -4 * kStep);

  strip->ShortMoveToPageWithIndex(0);
  EXPECT_EQ(Order(), "BCDAE");
  // A pause in mid-move ends it at once, so that the borrowed order does not outlast the move.
  World::SetPaused(true);
  World::SetPaused(false);
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_FALSE(strip->Moving());
}

TEST_F(StripTest, UnevenElementsSnapByTheirOwnWidths) {
  const auto strip = Open(3, R"(horizontal="true" movement="Unrestricted" dynamicSize="true")");
  strip->Content()->Child(0)->SetSize({380, 180});
  // Element 0 now takes 380 + 20 = 400, which has to be measured again. A pull of -380 stays short
  // of that and returns to 0, while -420 passes it and snaps to -400.
  strip->SetContentSize();
  Swipe(-380);
  EXPECT_EQ(Offset().x, 0);
  Swipe(-420);
  EXPECT_EQ(Offset().x, -400);
}

TEST_F(StripTest, TheLoopKeepsANeighbourOnBothSides) {
  for (const bool uneven : {false, true}) {
    const auto strip = Open<SkeinScrollRectInfinity>(
        3, fmt::format(R"(horizontal="true" movement="Unrestricted" dynamicSize="{}")", uneven));
    // The last element is moved to the front, so that A stands in the middle at -200. After a
    // swipe the children are turned round and the content returns to -200: -210 from CAB gives
    // ABC, with B in the middle.
    EXPECT_EQ(Order(), "CAB");
    const std::pair<float, std::string> swipes[] = {{-210, "ABC"}, {-210, "BCA"}, {-210, "CAB"}, {150, "BCA"}};
    for (const auto& [travel, order] : swipes) {
      Swipe(travel);
      EXPECT_EQ(Order(), order);
      EXPECT_EQ(Offset().x, -kStep);
      EXPECT_EQ(strip->CurrentBannerIndex(), order[1] - 'A');
    }
    strip->SetIndex(2);
    EXPECT_EQ(strip->CurrentBanner()->GetNode()->Name(), "C");
    strip->GetNode()->DestroyNow();
  }
  // Two elements cannot give a neighbour on both sides, so they keep their order and the strip
  // moves to the second one.
  Open<SkeinScrollRectInfinity>(2);
  Swipe(-50);
  EXPECT_EQ(Order(), "AB");
  EXPECT_EQ(m_strip->CurrentElement(), 1);
}

using ListGestureTest = PointerTest;

TEST_F(ListGestureTest, OnlyFastVerticalFlicksAreAmplified) {
  const auto view = Show(R"(<Node size="900"><Image/><Node name="content"/>
      <FastScrollRect content="#content" horizontal="true" movement="Unrestricted" fastSpeed="600"/></Node>)")
                        ->GetComponent<FastScrollRect>();
  // At 60 frames a second, 20 units a frame make 1200. That is above the fastSpeed of 600, so the
  // vertical part is doubled to 2400 while the horizontal one stays. 5 units a frame make 300,
  // which is left alone.
  for (const auto& [step, speed] : {std::pair{Vec2(20, -20), Vec2(1200, -2400)}, {Vec2(0, 5), Vec2(0, 300)}}) {
    Press();
    for (int frame = 0; frame < 60; ++frame) Move(step);
    EXPECT_LT(glm::distance(view->Velocity(), speed), 2);
    Release();
  }
}

TEST_F(ListGestureTest, APullFromTheTopActsOnceAndSpringsBack) {
  const auto panel = Show(R"(<Node size="900"><Image/><PullHandler target="#."/></Node>)");
  int pulls = 0;
  panel->GetComponent<PullHandler>()->PullAction.Add(panel, [&] { ++pulls; });
  for (const float start : {0.0f, 1.0f}) {
    panel->SetAnchoredPosition({0, start});
    Press();
    for (int i = 0; i < 5; ++i) Move({0, -60});
    // A pull of 300 units moves the panel by 120. One unit away from the top the same pull does
    // nothing, so the count is still 1 after the second pass.
    EXPECT_EQ(panel->AnchoredPosition().y, start == 0 ? -120 : start);
    Release();
    StepSeconds(0.15f);
    EXPECT_EQ(panel->AnchoredPosition().y, start);
    EXPECT_EQ(pulls, 1);
  }
}

TEST_F(ListGestureTest, TheBannerIsInsideTheListOnlyWhileThatIsScrolled) {
  const auto page = Show(R"(<Node><Node name="list"><Node name="banner"/></Node>
      <CornerPullHandler content="#list" banner="#banner" bannerInPlace="#list" bannerOutPlace="#."/></Node>)");
  // At rest the banner is taken out of the list and placed first on the page. One unit of scroll
  // is enough to put it back.
  EXPECT_EQ(page->Child(0)->Name(), "banner");
  page->Find("list")->SetAnchoredPosition({0, 1});
  StepFrames();
  EXPECT_TRUE(page->Find("list/banner"));
}

TEST_F(ListGestureTest, OverlappingPulsesEndAtTheRestingSize) {
  const auto item = Show("<Node><ItemAnimation/></Node>");
  item->SetLocalScale(Vec3(2));
  for (int tap = 0; tap < 2; ++tap) {
    item->GetComponent<ItemAnimation>()->StartAnimation();
    StepFrames(5);
    // The second tap comes in mid-pulse and reaches 2.26 again, so a pulse starts from the resting
    // 2. Growing from the current size would give about 2.55.
    EXPECT_NEAR(item->LocalScale().x, 2.26f, 0.01f);
  }
  StepSeconds(0.3f);
  EXPECT_EQ(item->LocalScale(), Vec3(2));
}

}  // namespace
}  // namespace dotloom
