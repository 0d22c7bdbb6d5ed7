/*
 * Plays pointer input against the Showcase scene and checks scrolling, button presses, a popup and
 * drawn text. The fixture's constructor starts the game afresh for each test, so a body begins
 * with "fox" already shown. Scrolling is judged by the page node's position, the captions by the
 * pixels of a screenshot.
 */
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/scroll_rect.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

class ShowcaseTest : public ScenarioTest {
 protected:
  ShowcaseTest() { Start("Showcase").UntilShown("fox"); }

  template <class T>
  static Handle<T> Find(std::string_view path) {
    return World::Find(path)->GetComponent<T>();
  }
  // Grows as the pointer's y falls, and goes below zero when the list is pulled past its start.
  static float Scrolled() { return World::Find("page")->AnchoredPosition().y; }
};

TEST_F(ShowcaseTest, TheListFlingsAndSettles) {
  Game().Drag({270, 700}, {270, 580}, 0.2f);
  const float released = Scrolled();
  Game().Wait(6);
  const float settled = Scrolled();
  EXPECT_GT(settled, released + 200);
  EXPECT_FALSE(Game().IsShown("banner"));
  Game().Wait(1);
  EXPECT_EQ(Scrolled(), settled);
  EXPECT_EQ(Find<ScrollRect>("list")->Velocity(), Vec2(0));

  // Flung past its start, it comes back.
  Game().Drag({270, 200}, {270, 800}, 0.15f);
  Game().Until([] { return Scrolled() < -10; }, "the list overshoots");
  Game().Wait(3);
  EXPECT_NEAR(Scrolled(), 0, 0.5f);
}

TEST_F(ShowcaseTest, ADragThatBeginsOnAButtonScrollsAndDoesNotClickIt) {
  const Handle<Button> button = Find<Button>("fox/open");
  const Vec2 start = Game().Locate("fox/open");
  Game().Press(start);
  EXPECT_TRUE(button->IsPressed());
  // Twenty moves of 5 carry the pointer 100 in all, with the press still held.
  for (int step = 1; step <= 20; ++step) Game().Move(start - Vec2(0, 5 * step));
  Game().Wait(0.5f);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_GT(Scrolled(), 100);
  // The button has moved with the page, so it is located afresh: the release lands on it and must
  // still not click.
  Game().Release(Game().Locate("fox/open"));
  Game().Wait(0.5f);
  EXPECT_FALSE(Game().IsShown("popup"));
}

TEST_F(ShowcaseTest, ThePopupTweensInCoversThePageAndCloses) {
  Game().Tap("parrot/open");
  Game().UntilShown("popup");
  const Handle<CanvasGroup> popup = Find<CanvasGroup>("popup");
  const Handle<Node> box = World::Find("popup/box");
  // Read before any wait, while the tween is still under way.
  EXPECT_LT(popup->Alpha(), 1);
  EXPECT_LT(box->LocalScale().x, 1);
  Game().Wait(0.5f);
  EXPECT_EQ(popup->Alpha(), 1);
  EXPECT_EQ(box->LocalScale(), Vec3(1));
  EXPECT_EQ(Find<RawImage>("preview/picture")->GetTexture(), Find<RawImage>("parrot/picture")->GetTexture());

  EXPECT_THROW(Game().Tap("settings"), DriveError);
  Game().Drag({20, 700}, {20, 400}, 0.2f);
  EXPECT_EQ(Scrolled(), 0);
  Game().Tap("\"Watch video\"");
  Game().UntilGone("popup");
}

TEST_F(ShowcaseTest, TheCaptionsOfEveryScriptReachTheScreen) {
  const Bitmap picture = Game().Screenshot();
  const Color32 ink = Theme::GetColor("ink").ToBytes();
  for (const std::string card : {"fox", "parrot", "castle", "rocket"}) {
    // Only the part of the caption inside the list counts; an empty overlap leaves the count at 0
    // and fails.
    const Rect area = ScreenRect(*World::Find(card + "/caption")).Intersection(ScreenRect(*World::Find("list")));
    int inked = 0;
    for (int y = CeilToInt(area.y); y < area.Max().y; ++y) {
      // Only exact matches count, so edge pixels blended with the background are left out.
      for (int x = CeilToInt(area.x); x < area.Max().x; ++x) inked += picture.At(x, y) == ink;
    }
    EXPECT_GT(inked, 50) << card;
  }
}

}  // namespace
}  // namespace dotloom
