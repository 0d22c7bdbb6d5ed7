/*
 * Runs one badge scenario under three values of a config setting, building a fresh cell each time,
 * and reads the icon's animator and scale twice: during the pop and after it.
 */
#include "game/menu/lists/cell_marks.h"

#include <fmt/format.h>

#include "engine/ui/animator.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/facade_fixture.h"

namespace dotloom {
namespace {

class CellMarksTest : public FacadeTest {
 protected:
  // The last pass leaves group 2 configured, so an empty config is sent when the test ends.
  ~CellMarksTest() override { SendConfig("{}"); }
};

// The badge of an animated picture pops up only for the animated-pictures group that asks for it, and then rests.
TEST_F(CellMarksTest, TheAnimatedBadgePopsUpOnlyInItsGroup) {
  StartFacade();
  for (const int group : {0, 1, 2}) {
    // Doubled braces are fmt escapes for single ones: group 1 gives {"animated_pictures":1}.
    SendConfig(fmt::format(R"({{"animated_pictures":{}}})", group));
    const Handle<Node> canvas = Build(R"(<Node><Canvas/><Include template="menu/picture_cell"/></Node>)");
    StepFrames();
    const Handle<Node> badge = canvas->Child(0)->Find("animated_badge");
    ASSERT_TRUE(badge);
    badge->SetActive(true);
    StepFrames(15);
    const Handle<Animator> pop = badge->Find("icon")->GetComponent<Animator>();
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->IsEnabled(), group == 1) << "group " << group;
    EXPECT_EQ(badge->Find("icon")->LocalScale().x > 1.01f, group == 1) << "group " << group;
    StepFrames(30);
    EXPECT_FLOAT_EQ(badge->Find("icon")->LocalScale().x, 1) << "group " << group;
    EXPECT_FALSE(pop->IsPlaying()) << "group " << group;
  }
}

}  // namespace
}  // namespace dotloom
