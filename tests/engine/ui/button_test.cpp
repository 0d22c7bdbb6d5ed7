/*
 * Plays touches on a button and checks both its clicks and the colours its child image is drawn
 * with. The tests start from a centred 100-unit button in a 200-unit square, with a listener that
 * counts clicks. Touches go through the input queue and are given frames to take effect, while
 * colours come from a batch filled anew for each sample.
 */
#include "engine/ui/button.h"

#include "canvas_fixture.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"

namespace dotloom {
namespace {

using RawInput::Step;

// The button spans 50 to 150 on both axes. At a pressed scale of 0.8 its children span 60 to 140,
// so x = 55 stays in the hit area but leaves the picture.
constexpr Vec2 kOn{100, 100}, kNearEdge{55, 100}, kOff{100, 400};

class ButtonTest : public CanvasFixture {
 protected:
  ButtonTest() {
    m_square = Show(R"(<CanvasGroup/>
      <Node size="100"><Button pressedTint="#808080" pressedScale="0.8" disabledTint="#FFFFFF40"/>
        <Node anchor="stretch"><Image/></Node>
      </Node>)");
    m_button = m_square->GetComponentInChildren<Button>();
    m_button->OnClick.Add(m_button, [this] { ++m_clicks; });
  }

  static void Finger(Step step, Vec2 position) {
    Input::Push(RawInput::Finger{1, step, position});
    StepFrames(2);
  }
  static void Tap(Vec2 position) {
    Finger(Step::Down, position);
    Finger(Step::Up, position);
  }

  Handle<Node> m_square;
  Handle<Button> m_button;
  int m_clicks = 0;
};

TEST_F(ButtonTest, APressTintsAndShrinksItsChildrenAndTheReleaseClicks) {
  Finger(Step::Down, kNearEdge);
  EXPECT_EQ(ColorAt(kOn).r, 0x80);
  EXPECT_FALSE(SampleAt(kNearEdge));
  EXPECT_EQ(m_clicks, 0);
  Finger(Step::Up, kNearEdge);
  EXPECT_EQ(m_clicks, 1) << "the area that is hit does not shrink";
  EXPECT_EQ(ColorAt(kNearEdge).r, 0xFF);
}

TEST_F(ButtonTest, SlidingOffOrHidingEndsThePress) {
  Finger(Step::Down, kOn);
  Finger(Step::Move, kOff);
  EXPECT_FALSE(m_button->IsPressed());
  Finger(Step::Up, kOff);
  EXPECT_EQ(m_clicks, 0);

  Finger(Step::Down, kOn);
  m_button->SetActive(false);
  Finger(Step::Up, kOn);
  m_button->SetActive(true);
  EXPECT_FALSE(m_button->IsPressed());
}

TEST_F(ButtonTest, ItIsNotClickedWhileItOrItsGroupIsSwitchedOff) {
  m_button->SetInteractable(false);
  Tap(kOn);
  m_button->Click();
  EXPECT_EQ(ColorAt(kOn).a, 0x40);
  m_button->SetInteractable(true);
  m_square->GetComponent<CanvasGroup>()->SetInteractable(false);
  Tap(kOn);
  // One count covers both taps and the direct call to Click.
  EXPECT_EQ(m_clicks, 0);
}

TEST_F(ButtonTest, AListenerMayDestroyIt) {
  m_button->OnClick.Add(m_button, [this] { m_square->DestroyNow(); });
  Tap(kOn);
  // This tap lands where the button was, and must find nothing to click.
  Tap(kOn);
  EXPECT_EQ(m_clicks, 1);
}

}  // namespace
}  // namespace dotloom
