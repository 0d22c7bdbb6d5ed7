#include "game/winscreen/win_screen.h"

#include <gmock/gmock.h>

#include "base/random.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

TEST(WinScreenMessageTest, OnePieceOfTheLinesIsPickedWithOneLeadingSpaceDropped) {
  Random::Seed(1);
  EXPECT_EQ(WinScreen::PickMessage("Wonderful!"), "Wonderful!");
  EXPECT_EQ(WinScreen::PickMessage("  Two spaces"), " Two spaces");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) seen.insert(WinScreen::PickMessage("Wonderful!, Well done!,Brilliant!"));
  EXPECT_THAT(seen, testing::UnorderedElementsAre("Wonderful!", "Well done!", "Brilliant!"));
}

class WinScreenTest : public PointerTest {
 protected:
  WinScreenTest() {
    root = Show(R"(<Node anchor="stretch"><Include template="winscreen/completion"/></Node>)");
    sequence = root->Find("completion")->GetComponent<WinScreen>();
  }
  AnalyticsStandIn sentAnalytics;
  Handle<Node> root;
  Handle<WinScreen> sequence;
};

TEST_F(WinScreenTest, SkipEndsTheSequenceAtOnceAndTheButtonTakesOneTap) {
  ASSERT_EQ(WinScreen::Instance(), sequence);
  sequence->AnimateWin();
  const Handle<Node> skip = root->Find("completion/skip");
  EXPECT_FALSE(skip->IsActiveSelf());
  // The panels go, the camera zooms out and the line pops in before the skip button shows.
  StepSeconds(1.2f);
  ASSERT_TRUE(skip->IsActiveSelf());
  // Without a board the 2D replay cannot run; the skip button still leads on.
  ExpectExceptions(1);
  const Handle<Button> button = skip->Find("button")->GetComponent<Button>();
  button->Click();
  EXPECT_FALSE(skip->IsActiveSelf());
  EXPECT_FALSE(button->IsInteractable());
  StepSeconds(3);
  EXPECT_FALSE(root->Find("completion/celebrations/confetti")->IsActiveSelf());
}

}  // namespace
}  // namespace dotloom
