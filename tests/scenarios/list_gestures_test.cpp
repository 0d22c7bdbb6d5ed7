// The gestures of the picture lists as a player meets them: fast flicks, the pulse of a tapped cell and the pull of a
// book's header.
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/main_manager.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

class ListGestureScenario : public ScenarioTest {
 protected:
  Vec2 Center(const Node& node) { return Game().Geometry().ToWindow(ScreenRect(node).Center()); }
};

// Without the boost, the speed a list keeps from a drag never exceeds the finger's; a fast flick leaves it faster.
TEST_F(ListGestureScenario, AFastFlickLeavesAListFasterThanTheFinger) {
  Driver& game = OpenMenu();
  game.Tap("tab_daily");
  game.Wait(1);
  const Handle<ScrollRect> list = World::Find("daily/body")->GetComponent<ScrollRect>();
  ASSERT_TRUE(list);
  const Handle<Node> content = list->Content();
  // From near the list's foot, a long way up.
  const Vec2 from = Center(*list->GetNode()) + Vec2(0, 360);
  constexpr int kFrames = 8;
  constexpr float kPixelsAFrame = 100;
  game.Press(from);
  game.Move(from - Vec2(0, kPixelsAFrame));  // Past the drag threshold. Each move takes a frame.
  const float start = content->AnchoredPosition().y;
  for (int frame = 2; frame <= kFrames + 1; ++frame) {
    game.Move(from - Vec2(0, kPixelsAFrame * frame));
  }
  // The content follows the finger one to one.
  const float fingerSpeed = (content->AnchoredPosition().y - start) / kFrames * Time::kFramesPerSecond;
  ASSERT_GT(fingerSpeed, 8000) << "fast enough to be boosted";
  EXPECT_GT(list->Velocity().y, 1.1f * fingerSpeed) << "at " << from.y;
  game.Release(from - Vec2(0, kPixelsAFrame * (kFrames + 1)));
}

// A tapped cell swells and settles at its size, while its picture opens.
TEST_F(ListGestureScenario, ATappedCellPulses) {
  Driver& game = OpenMenu();
  const Handle<Node> grid = World::Find("new_list/grid");
  ASSERT_TRUE(grid);
  const Rect shown = ScreenRect(*World::Find("new_list"));
  Handle<Node> cell;
  for (int i = 0; i < grid->ChildCount() && !cell; ++i) {
    const Handle<Node> child = grid->Child(i);
    if (child->IsActiveInTree() && shown.Contains(ScreenRect(*child).Center())) cell = child;
  }
  ASSERT_TRUE(cell);
  game.Tap(Center(*cell));
  game.Step(4);
  EXPECT_GT(cell->LocalScale().x, 1.05f);
  game.Wait(0.3f);
  if (cell) EXPECT_EQ(cell->LocalScale(), Vec3(1));
}

// A drag down on a book's header pulls the window after the finger, and a release springs it back.
TEST_F(ListGestureScenario, ABooksHeaderPullsTheWindowAndSpringsBack) {
  Driver& game = OpenMenu();
  game.Tap("tab_books");
  game.Wait(2);
  game.Tap({140, 500});  // The first book.
  game.UntilShown("book_window");
  game.Wait(1);
  const Handle<Node> window = World::Find("book_window");
  const Vec2 from = Center(*window->Find("header/title"));
  game.Press(from);
  for (int step = 1; step <= 4; ++step) {
    game.Move(from + Vec2(0, 10 * step));
  }
  EXPECT_LT(window->AnchoredPosition().y, -20);
  game.Release(from + Vec2(0, 40));
  game.Wait(0.2f);
  EXPECT_EQ(window->AnchoredPosition(), Vec2(0));
  EXPECT_TRUE(game.IsShown("book_window"));
}

}  // namespace
}  // namespace dotloom
