/*
 * Drives a scroll view by calling its pointer handlers directly and lets frames run its coasting
 * and springing. The content is 4000 units longer than the view, and its offset grows from 0 at
 * the top to 4000 at the bottom, while the normalized position falls from 1 to 0. Nearly all tests
 * look at where the content rests after a drag, a fling or a turn of the wheel.
 */
#include "engine/ui/scroll_rect.h"

#include <fmt/format.h>

#include "support/world_fixture.h"

namespace dotloom {
namespace {

class ScrollRectTest : public WorldTest {
 protected:
  // A view 1000 high over content 5000 high, which gets its height from a layout that has not run yet.
  void Open(std::string_view settings = "") {
    m_view = Build(fmt::format(R"(<Node size="400 1000"><ScrollRect content="#content" {}/>
        <Node name="content" anchor="stretch-top">
          <LayoutElement preferredHeight="5000"/><ContentSizeFitter vertical="Preferred"/>
        </Node></Node>)",
                               settings))
                 ->GetComponent<ScrollRect>();
  }
  // Leaves the finger down, so a test can look at the drag before it calls Release. The position
  // carries over from one drag to the next.
  void Drag(Vec2 step, int frames) {
    m_view->OnPotentialDrag(m_finger);
    m_view->OnBeginDrag(m_finger);
    for (int frame = 0; frame < frames; ++frame) {
      m_finger.position += step;
      m_view->OnDrag(m_finger);
      StepFrames();
    }
  }
  void Release() { m_view->OnEndDrag(m_finger); }
  static void Wheel(const Handle<ScrollRect>& view, float notches) {
    PointerEvent event{.scrollDelta = {0, notches}};
    view->OnScroll(event);
    StepSeconds(1);
  }
  Vec2 Offset() const { return m_view->Content()->AnchoredPosition(); }
  static bool IsStill() {
    // Clears older requests, so that only the next frame decides whether the view still moves.
    World::TakeRedrawRequest();
    StepFrames();
    return !World::TakeRedrawRequest();
  }

  Handle<ScrollRect> m_view;
  PointerEvent m_finger;
};

TEST_F(ScrollRectTest, FollowsTheFingerThenCoastsAndRests) {
  Open();
  Drag({7, 10}, 60);
  // The sideways part of the drag is dropped, as the view scrolls only vertically.
  EXPECT_EQ(Offset(), Vec2(0, 600));
  EXPECT_NEAR(m_view->Velocity().y, 600, 1);

  PointerEvent otherFinger{.pointerId = 1};
  m_view->OnDrag(otherFinger);
  m_view->OnEndDrag(otherFinger);
  EXPECT_TRUE(m_view->IsDragging());

  Release();
  StepSeconds(4);
  // The speed falls to 0.135 of itself each second, so the whole coast is 600 / 2.0, about 300
  // units beyond the 600 dragged.
  EXPECT_NEAR(Offset().y, 600 + 600 / -std::log(0.135), 10);
  EXPECT_TRUE(IsStill());
}

TEST_F(ScrollRectTest, ResistsAtAnElasticEndAndSpringsBack) {
  Open();
  StepFrames();
  Drag({0, -100}, 10);
  // The finger went 1000 past the top, but the content gave way by only about 355.
  EXPECT_NEAR(Offset().y, -355, 1);
  EXPECT_GT(m_view->NormalizedPosition(Axis::Vertical), 1);
  Release();
  StepSeconds(1);
  EXPECT_NEAR(Offset().y, 0, 0.01);
  EXPECT_TRUE(IsStill());

  // Fast enough to coast some 6000 units, so it runs into the bottom end whatever the decay
  // leaves.
  m_view->SetVelocity({0, 12000});
  StepSeconds(2);
  EXPECT_EQ(m_view->NormalizedPosition(Axis::Vertical), 0);
  EXPECT_TRUE(IsStill());
}

TEST_F(ScrollRectTest, ReportsAClampedEndWithTheSpeedItWasHitAt) {
  Open(R"(movement="Clamped")");
  // This is 40 units short of the bottom. At 1000 a second so short a way costs only about 80 of
  // the speed, hence the limit of 800 below.
  m_view->SetNormalizedPosition(Axis::Vertical, 0.01f);
  std::vector<float> speedsAtEnd;
  m_view->OnValueChanged.Add(m_view, [&](Vec2 position) {
    EXPECT_GE(position.y, 0);
    if (position.y == 0) speedsAtEnd.push_back(m_view->Velocity().y);
  });
  m_view->SetVelocity({0, 1000});
  StepSeconds(1);
  // The end must be reported once, not again on each frame spent there.
  ASSERT_EQ(speedsAtEnd.size(), 1u);
  EXPECT_GT(speedsAtEnd[0], 800);
}

TEST_F(ScrollRectTest, TakesAPositionBeforeItsFirstFrameAndAtNoScale) {
  Open();
  m_view->GetNode()->SetLocalScale(Vec3(0));
  m_view->SetVelocity({0, 500});
  m_view->SetNormalizedPosition(Axis::Vertical, 0.25f);
  StepFrames(5);
  // (1 - 0.25) * 4000 = 3000. Setting a position also drops the velocity given before it, or the
  // offset would have moved on.
  EXPECT_EQ(Offset(), Vec2(0, 3000));

  // Content that shrinks to less than the view goes back to the top.
  m_view->Content()->GetComponent<LayoutElement>()->SetPreferred(Axis::Vertical, 300);
  StepSeconds(2);
  EXPECT_NEAR(Offset().y, 0, 0.01);
}

TEST_F(ScrollRectTest, BeingDisabledEndsTheDragAndTheFling) {
  Open();
  Drag({0, 10}, 10);
  m_view->SetEnabled(false);
  Drag({0, 10}, 10);
  m_view->SetEnabled(true);
  StepFrames(10);
  EXPECT_FALSE(m_view->IsDragging());
  // Only the first drag counts: 10 frames of 10 units. The one made while disabled would have
  // brought it to 200.
  EXPECT_EQ(Offset().y, 100);
}

TEST_F(ScrollRectTest, TheWheelStopsAtTheEndsAndPassesThroughAStrip) {
  Open(R"(wheelStep="100")");
  const auto strip = Build(R"(<Node size="400"><ScrollRect content="#cards" horizontal="true" vertical="false"/>
      <Node name="cards" anchor="left" size="900 400"/></Node>)",
                           m_view->Content())
                         ->GetComponent<ScrollRect>();
  Wheel(m_view, 3);
  EXPECT_NEAR(Offset().y, 0, 0.01);
  Wheel(strip, -2);
  // The strip scrolls only sideways, so the view around it takes the two notches of 100.
  EXPECT_NEAR(Offset().y, 200, 0.01);
  EXPECT_EQ(strip->NormalizedPosition().x, 0);

  strip->GetNode()->SetParent(nullptr);
  // With no view around it, the strip uses the wheel itself. Nine notches ask for 900, but its
  // range is 900 - 400 = 500, so it stops at the end.
  Wheel(strip, -9);
  EXPECT_EQ(strip->NormalizedPosition().x, 1);
}

}  // namespace
}  // namespace dotloom
