/*
 * Pushes raw input events in one go, steps frames and compares the touches seen in each frame with
 * a compact string. Play does this for the touch tests, and a later call in the same test goes on
 * from the fingers an earlier one left down. The back key is counted frame by frame instead.
 */
#include "engine/input/input.h"

#include "support/world_fixture.h"

namespace dotloom {
namespace {

using namespace RawInput;

class InputTest : public WorldTest {
 protected:
  // Each frame's touches as id and phase: Began, Moved, Stationary, Ended or Canceled.
  static std::string Play(const std::vector<Any>& events, int frames) {
    for (const Any& event : events) Input::Push(event);
    std::string seen;
    for (int frame = 0; frame < frames; ++frame) {
      StepFrames();
      for (const Touch& touch : Input::Touches()) {
        seen += fmt::format("{}{}", touch.fingerId, "BMSEC"[static_cast<int>(touch.phase)]);
      }
      // Closes every frame, even one without touches, so "0E||" is an end and then an empty frame.
      seen += '|';
    }
    return seen;
  }
};

TEST_F(InputTest, NoPhaseIsLostWhenEventsCrowdIntoOneFrame) {
  const MouseButton down{.down = true}, up{.down = false};
  // One finger shows one phase a frame, so four events pushed together take four frames.
  EXPECT_EQ(Play({down, up, down, up}, 5), "0B|0E|0B|0E||");
  // Different fingers can share a frame; ids 7 and 8 are seen as 0 and 1.
  EXPECT_EQ(Play({Finger{7, Step::Down}, Finger{8, Step::Down}, Finger{7, Step::Up}, Finger{8, Step::Up}}, 3),
            "0B1B|0E1E||");
  EXPECT_EQ(Play({down, CancelTouches(), up}, 4), "0B|0C|||");
  EXPECT_EQ(Play({up, Finger{9, Step::Move}}, 1), "|");
}

TEST_F(InputTest, TheRightButtonIsTwoFingersThatMoveTogether) {
  EXPECT_EQ(Play({MouseButton{Button::Right, true, {100, 100}}, MouseMove{{110, 100}}, MouseMove{{130, 90}}}, 2),
            "0B1B|0M1M|");
  // Both moves fall in the second frame and add up: from (100, 100) to (130, 90) is (30, -10).
  for (const Touch& touch : Input::Touches()) EXPECT_EQ(touch.delta, Vec2(30, -10));
  EXPECT_EQ(Play({MouseButton{Button::Right, false, {130, 90}}}, 2), "0E1E||");
}

// With multi-touch off a second finger, or the right button's pair, is one touch; a finger that begins once the first
// has ended is seen again.
TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstTouchIsSeen) {
  Input::SetMultiTouchEnabled(false);
  EXPECT_EQ(Play({Finger{7, Step::Down}, Finger{8, Step::Down, {5, 5}}, Finger{8, Step::Move, {9, 9}}}, 2), "0B|0S|");
  EXPECT_EQ(Play({Finger{7, Step::Up}, Finger{8, Step::Up}}, 2), "0E||");
  EXPECT_EQ(Play({Finger{8, Step::Down}, Finger{8, Step::Up}}, 3), "0B|0E||");
  EXPECT_EQ(Play({MouseButton{Button::Right, true, {100, 100}}, MouseMove{{110, 100}}}, 2), "0B|0M|");
  EXPECT_EQ(Play({MouseButton{Button::Right, false, {110, 100}}}, 2), "0E||");
  Input::SetMultiTouchEnabled(true);
  EXPECT_EQ(Play({Finger{7, Step::Down}, Finger{8, Step::Down}}, 1), "0B1B|");
}

TEST_F(InputTest, EachBackPressCountsOnceAndRepeatsDoNot) {
  // All three go in before the first frame, so the two real presses must not merge into one.
  for (const bool repeat : {false, false, true}) Input::Push(Keystroke{.key = Key::Back, .repeat = repeat});
  int presses = 0;
  for (int frame = 0; frame < 5; ++frame) {
    StepFrames();
    presses += Input::BackPressed();
  }
  EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace dotloom
