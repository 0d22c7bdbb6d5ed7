// The rotators turn at their speed once set up, and the one-line switches do their one thing.
#include "game/core/decor/decorative_animations.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using DecorativeAnimationsTest = WorldTest;

TEST_F(DecorativeAnimationsTest, NegativeSpeedsTurnClockwiseAndAnUnsetRotatorStaysStill) {
  // The idle rotator has a speed and an rt but no gameObject, which is what leaves it unset; the
  // rays have all three.
  const Handle<Node> root = Build(R"(<Node>
      <Node name="rays"><RaysAnimatedObject speed="-9" gameObject="#rays" rt="#rays"/></Node>
      <Node name="idle"><RaysAnimatedObject speed="30" rt="#idle"/></Node>
      <Node name="parts"><RotateObjects root="#parts">
        <rotations><Item rectTransform="#a" speed="90"/><Item rectTransform="#b" speed="-45"/></rotations>
      </RotateObjects><Node name="a"/><Node name="b"/></Node></Node>)");
  StepSeconds(1);
  // Euler angles come back in [0, 360): a clockwise turn of 9 degrees reads 351.
  EXPECT_NEAR(root->Find("rays")->LocalEulerAngles().z, 351, 0.05f);
  EXPECT_NEAR(root->Find("idle")->LocalEulerAngles().z, 0, 1e-4f);
  EXPECT_NEAR(root->Find("parts/a")->LocalEulerAngles().z, 90, 0.05f);
  // A turn of -45 degrees reads as 360 - 45 = 315.
  EXPECT_NEAR(root->Find("parts/b")->LocalEulerAngles().z, 315, 0.05f);
}

TEST_F(DecorativeAnimationsTest, SwitchesToggleDeactivateAndOutliveTheScene) {
  const Handle<Node> root = Build(R"(<Node>
      <Node name="toggle"><Button/><SwitchActiveOnClick gameObject="#target"/></Node>
      <Node name="target"/>
      <Node name="hidden"/><Node name="hider"><DeactivateOnAwake gameObject="#hidden"/></Node></Node>)");
  // Built as a root of its own, so that it can outlive the other tree when the scene is unloaded.
  const Handle<Node> kept = Build(R"(<Node name="kept"><DontDestroyObject/></Node>)");
  // Lets the components start, so that the hider has acted and the switch is listening before the
  // clicks.
  StepFrames();
  EXPECT_FALSE(root->Find("hidden")->IsActiveSelf());
  const Handle<Button> button = root->Find("toggle")->GetComponent<Button>();
  button->OnClick.Raise();
  EXPECT_FALSE(root->Find("target")->IsActiveSelf());
  // The second click shows that the switch flips the current state instead of always turning the
  // target off.
  button->OnClick.Raise();
  EXPECT_TRUE(root->Find("target")->IsActiveSelf());

  World::UnloadScene(World::ActiveScene());
  StepFrames();
  // A handle tests false once its node is destroyed, so these two lines tell the dropped tree from
  // the kept one.
  EXPECT_FALSE(root);
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace dotloom
