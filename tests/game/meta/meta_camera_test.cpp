// The meta camera's fit, its zoom limits and the bounds it keeps, and how touches on the world become gestures.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/meta/meta_camera_manager.h"
#include "game/meta/meta_input_receiver.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr float kPortrait = 9.0f / 16;

class MetaCameraTest : public WorldTest {
 protected:
  MetaCameraTest() {
    // The last zoom is static and outlives the manager, so it is cleared before and after each
    // test; otherwise a zoom left by one test could be the next one's start.
    MetaCameraManager::ResetLastZoom();
    const Handle<Node> rig = Build(R"(<Node>
      <Node name="camera" pos="0 0 -10"><Camera orthographic="true"/></Node>
      <MetaCameraManager camera="#camera" maxZoom="3"/>
    </Node>)");
    manager = rig->GetComponent<MetaCameraManager>();
    // The fit depends on the screen's shape, so the aspect must be set before `Init`.
    manager->MainCamera()->SetAspect(kPortrait);
    // Wider than the screen's shape: the view spans the world's height.
    manager->Init(Rect{-1000, -500, 2000, 1000});
  }
  ~MetaCameraTest() override { MetaCameraManager::ResetLastZoom(); }

  Handle<MetaCameraManager> manager;
};

TEST_F(MetaCameraTest, AWideWorldIsFittedToItsHeightAndPansOnlySideways) {
  EXPECT_FLOAT_EQ(manager->MainCamera()->OrthographicSize(), 500);
  manager->InternalUpdate({5000, 5000});
  // The orthographic size is half the view's height, so half the width is 500 * 9 / 16 = 281.25.
  // The centre of the view therefore stops at 1000 - 281.25 = 718.75, where its edge meets the
  // world's edge.
  const float halfWidth = 500 * kPortrait;
  EXPECT_FLOAT_EQ(manager->CameraPos().x, 1000 - halfWidth);
  EXPECT_FLOAT_EQ(manager->CameraPos().y, 0) << "the view is as high as the world";
  manager->InternalUpdate({-5000, 0});
  EXPECT_FLOAT_EQ(manager->CameraPos().x, -1000 + halfWidth);
}

TEST_F(MetaCameraTest, TheZoomStaysBetweenTheFitAndItsLargest) {
  manager->Scroll(1);
  EXPECT_FLOAT_EQ(manager->Zoom(), 1.1f);
  // Five steps back from 1.1 would go below the fit, so the zoom stops at 1.
  manager->Scroll(-5);
  EXPECT_FLOAT_EQ(manager->Zoom(), 1);
  // More zoom is asked for than the rig's `maxZoom` of 3 allows. The size shown is the fitted 500
  // divided by the zoom, about 166.7 at the limit.
  for (int pinch = 0; pinch < 4; ++pinch) manager->ChangeZoom(2);
  EXPECT_FLOAT_EQ(manager->Zoom(), 3);
  EXPECT_FLOAT_EQ(manager->MainCamera()->OrthographicSize(), 500.0f / 3);
  EXPECT_FLOAT_EQ(MetaCameraManager::LastZoom(), 3) << "kept for the next visit";
}

TEST_F(MetaCameraTest, AFlightZoomsNoCloserThanTheFitNorFartherThanTheLargest) {
  for (const auto& [asked, reached] : {std::pair{0.5f, 1.0f}, std::pair{9.0f, 3.0f}}) {
    MetaExtensions::DOMoveAndZoom(manager, Vec3(200, 0, -10), asked, 0.5f);
    // Twice the flight's half second, so the zoom is read after it has landed.
    StepSeconds(1);
    EXPECT_FLOAT_EQ(manager->Zoom(), reached) << asked;
  }
}

// The receiver's state and events are static, so they are reset on both sides of a test, and the
// listeners, which capture the fixture, are removed before it goes away.
class MetaInputTest : public testing::Test {
 protected:
  MetaInputTest() {
    MetaInputReceiver::Reset();
    MetaInputReceiver::SetInteractable(true);
    MetaInputReceiver::ChangeTapMode.Add(m_owner, [this] { ++modeChanges; });
    MetaInputReceiver::PointerUp.Add(m_owner, [this](Vec3) { ++taps; });
    MetaInputReceiver::PointerDrag.Add(m_owner, [this](Vec2 delta) { drags.push_back(delta); });
  }
  ~MetaInputTest() override {
    for (auto* event : {&MetaInputReceiver::ChangeTapMode}) event->RemoveAll(m_owner);
    MetaInputReceiver::PointerUp.RemoveAll(m_owner);
    MetaInputReceiver::PointerDrag.RemoveAll(m_owner);
    MetaInputReceiver::Reset();
  }
  using State = MetaInputReceiver::TapState;

  // Declared before `m_owner`, which takes its address.
  Object m_ownerObject;
  Owner m_owner{&m_ownerObject};
  int modeChanges = 0;
  int taps = 0;
  std::vector<Vec2> drags;
};

TEST_F(MetaInputTest, APressWithoutADragIsATapAndTheFirstDragStepOnlyStartsTheDrag) {
  // The first argument is the number of fingers and the last is the second finger's position,
  // which matters only when there are two.
  MetaInputReceiver::Down(1, {10, 10}, {10, 10}, {});
  MetaInputReceiver::Up({10, 10});
  EXPECT_EQ(taps, 1);
  MetaInputReceiver::Down(1, {10, 10}, {10, 10}, {});
  MetaInputReceiver::DragStep(1, {30, 10}, {30, 10}, {});
  MetaInputReceiver::Up({30, 10});
  EXPECT_EQ(taps, 1) << "a drag is no tap";
  EXPECT_TRUE(drags.empty());
  MetaInputReceiver::Down(1, {10, 10}, {10, 10}, {});
  MetaInputReceiver::DragStep(1, {30, 10}, {30, 10}, {});
  MetaInputReceiver::DragStep(1, {45, 20}, {45, 20}, {});
  ASSERT_EQ(drags.size(), 1u);
  // The press was at (10, 10), so the step to (45, 20) reports (35, 10). Measured from the silent
  // first step at (30, 10) it would have been (15, 10).
  EXPECT_EQ(drags[0], Vec2(35, 10)) << "measured from the press";
  MetaInputReceiver::SetInteractable(false);
  MetaInputReceiver::DragStep(1, {90, 20}, {90, 20}, {});
  EXPECT_EQ(drags.size(), 1u) << "no pan while the world takes no input";
}

TEST_F(MetaInputTest, APinchThatLosesAFingerEndsQuietlyAndTheNextFrameStartsAnother) {
  float factor = 0;
  // This listener writes to a local variable and the fixture does not know of it, so the test
  // removes it itself at its end.
  MetaInputReceiver::ZoomKoef.Add(m_owner, [&factor](float koef) { factor = koef; });
  MetaInputReceiver::Down(2, {0, 0}, {0, 0}, {100, 0});
  ASSERT_EQ(MetaInputReceiver::CurrentTapState(), State::Multitouch);
  // The fingers move from 100 apart to 150 apart, which gives the factor 150 / 100 = 1.5.
  MetaInputReceiver::DragStep(2, {0, 0}, {0, 0}, {150, 0});
  EXPECT_FLOAT_EQ(factor, 1.5f);
  const int changes = modeChanges;
  MetaInputReceiver::DragStep(1, {0, 0}, {0, 0}, {});
  EXPECT_EQ(MetaInputReceiver::CurrentTapState(), State::None);
  EXPECT_EQ(modeChanges, changes) << "the collapse raises no change";
  MetaInputReceiver::DragStep(1, {40, 0}, {40, 0}, {});
  EXPECT_TRUE(drags.empty()) << "the finger left behind does not pan";
  // The frame check alone, without a new press, starts the second pinch once two fingers are there
  // again.
  MetaInputReceiver::FrameCheck(2, {0, 0}, {0, 0}, {80, 0});
  EXPECT_EQ(MetaInputReceiver::CurrentTapState(), State::Multitouch);
  MetaInputReceiver::ZoomKoef.RemoveAll(m_owner);
}

}  // namespace
}  // namespace dotloom
