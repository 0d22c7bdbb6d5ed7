#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/ui/windows/window_popup.h"
#include "windows_fixture.h"

namespace dotloom {
namespace {

// The message panel that slides in with its text and two buttons, and out again on its own.
class MessagePopupTest : public WindowsTest {
 protected:
  void Make(float showTime) {
    const Handle<Node> root = Build(fmt::format(R"(
      <Node name="message" anchor="stretch">
        <Popup messagePanel="#panel" message="#panel/text" button1Text="#panel/first/row/label"
               button2Text="#panel/second/row/label" blockPlane="#block" messageOpenedPos="0 200"
               messageClosedPos="0 -400" showTime="{}"/>
        <Node name="block" anchor="stretch" active="false"/>
        <Node name="panel" size="600 300">
          <Node name="text"><Text/></Node>
          <Include template="ui/button" name="first" label="a"/>
          <Include template="ui/button" name="second" label="b" pos="0 -100"/>
        </Node>
      </Node>)",
                                                showTime),
                                    popups);
    popup = root->GetComponent<Popup>();
    panel = root->Find("panel");
    block = root->Find("block");
    popup->Init();
  }

  Handle<Popup> popup;
  Handle<Node> panel;
  Handle<Node> block;
};

TEST_F(MessagePopupTest, SlidesInStaysItsTimeAndSlidesOut) {
  Make(1);
  popup->Show("hello");
  EXPECT_EQ(panel->Find("text")->GetComponent<Text>()->GetText(), "hello");
  StepFrames();  // The show waits a frame, then starts from the closed place.
  EXPECT_TRUE(block->IsActiveSelf());
  World::Step(0.5f);  // Longer than the whole slide: it ends exactly on the open place.
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, 200));
  StepSeconds(0.9f);
  EXPECT_TRUE(panel->IsActiveSelf());
  StepSeconds(0.5f);
  EXPECT_FALSE(block->IsActiveSelf());
  StepSeconds(0.5f);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, -400));
}

// Each slide takes its first step in the frame it starts: the show's after its one frame of waiting, the close's in
// the frame of the click.
TEST_F(MessagePopupTest, EachSlideMovesInTheFrameItStarts) {
  Make(0);
  popup->Show("hello");
  StepFrames();
  const float step = 600 / 0.3f / Time::kFramesPerSecond;  // From -400 to 200 in 0.3 s.
  EXPECT_NEAR(panel->AnchoredPosition().y, -400 + step, 0.01f);
  StepSeconds(1);
  popup->Close();
  EXPECT_NEAR(panel->AnchoredPosition().y, 200 - step, 0.01f);
}

TEST_F(MessagePopupTest, WithoutAShowTimeItWaitsForAButton) {
  Make(0);
  int first = 0;
  popup->Show("choose", [&] { ++first; }, nullptr);
  StepSeconds(10);
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, 200));
  popup->SecondButtonClick();  // No action: only the close.
  StepSeconds(0.5f);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_EQ(first, 0);
  popup->Show("again", [&] { ++first; }, nullptr);
  StepSeconds(1);
  popup->FirstButtonClick();
  EXPECT_EQ(first, 1);
}

}  // namespace
}  // namespace dotloom
