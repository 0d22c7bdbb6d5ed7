#include "game/menu/lists/cell_marks.h"

#include <fmt/format.h>

#include "engine/ui/animator.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/facade_fixture.h"

namespace dotloom {
namespace {

class CellMarksTest : public FacadeTest {
 protected:
  ~CellMarksTest() override { SendConfig("{}"); }
};

// The badge of an animated picture pulses only for the animated-pictures group that asks for it.
TEST_F(CellMarksTest, TheAnimatedBadgePulsesOnlyInItsGroup) {
  StartFacade();
  for (const int group : {0, 1, 2}) {
    SendConfig(fmt::format(R"({{"animated_pictures":{}}})", group));
    const Handle<Node> canvas = Build(R"(<Node><Canvas/><Include template="menu/picture_cell"/></Node>)");
    StepFrames();
    const Handle<Node> badge = canvas->Child(0)->Find("animated_badge");
    ASSERT_TRUE(badge);
    badge->SetActive(true);
    StepFrames(20);
    const Handle<Animator> pulse = badge->Find("icon")->GetComponent<Animator>();
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->IsEnabled(), group == 1) << "group " << group;
    EXPECT_EQ(badge->Find("icon")->LocalScale().x > 1.01f, group == 1) << "group " << group;
  }
}

}  // namespace
}  // namespace dotloom
