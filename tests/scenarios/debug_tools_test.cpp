/*
 * Drives the developer panel, its console, the save generator and the completion job inside a
 * running game. Every test begins with OpenMenu, which sets the debug flag, starts the game and
 * clears the menu. After that, scripts give the input and let time pass, while direct calls log
 * lines, install a drawing hook or start a job. The checks read what is on screen, and also engine
 * and save state such as Time, node rectangles and the list of saved works.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/main_manager.h"
#include "game/debug/console.h"
#include "game/debug/debug_controller.h"
#include "game/debug/debug_tools.h"
#include "game/saves/saved_works_list.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

class DebugToolsScenario : public ScenarioTest {
 protected:
  // The flag goes into the options before Start, because the game is launched with them. The
  // second dismiss, three seconds after the first, clears whatever opened in the meantime and
  // would otherwise take the test's taps.
  Driver& OpenMenu(bool debug) {
    m_options.game.application.debug = debug;
    Driver& game = Start();
    game.Run("until scene MenuScene\ndismiss\nwait 3\ndismiss\n");
    return game;
  }
};

TEST_F(DebugToolsScenario, WithoutTheFlagF1OpensNothingButTheLogStillGoesToSupport) {
  Driver& game = OpenMenu(false);
  game.Run("key F1\nwait 1\n");
  EXPECT_FALSE(DebugTools::Instance());
  EXPECT_FALSE(game.IsShown("cheats_window"));

  const Object spy;
  std::vector<std::string> calls;
  NativeBridge::Called().Add(&spy, [&](std::string_view className, std::string_view method, const NativeArguments&) {
    // Other native calls are passed over; counting them would let the check below succeed without
    // any mail being sent.
    if (className == "com.helpers.SendEmail") calls.emplace_back(method);
  });
  game.Run("tap settings_button\nwait 1\nhold help 2\nwait 1\n");
  EXPECT_FALSE(calls.empty()) << "a long press on the help row mails the log";

  // A developer's drawing hook runs on every frame while it is set.
  int drawn = 0;
  // The hook captures a local by reference, so it has to be taken off again before the test
  // returns.
  DebugController::Instance()->ShowExternalGui([&drawn] { ++drawn; });
  game.Run("wait 1\n");
  // One second at 60 frames would give about 60 calls, so 50 leaves room for a few missing frames
  // but not for a hook that runs only now and then.
  EXPECT_GE(drawn, 50);
  DebugController::Instance()->StopShowExternalGui();
  const int stopped = drawn;
  game.Run("wait 1\n");
  EXPECT_EQ(drawn, stopped);
}

TEST_F(DebugToolsScenario, TheTimeButtonsFreezeAndRestoreGameTimeAndTheConsoleShowsTheLog) {
  Driver& game = OpenMenu(true);
  game.Run("key F1\nwait 1\ntap \"x0\"\n");
  EXPECT_EQ(Time::Scale(), 0);
  // Read after the tap, when the scale is already 0. The script's wait still ends, so it does not
  // depend on game time, and the two readings can be compared exactly.
  const double frozen = Time::Now();
  game.Run("wait 1\n");
  EXPECT_EQ(Time::Now(), frozen);
  EXPECT_TRUE(game.IsShown("\"Current scale: x0\""));
  game.Run("tap \"Reset\"\nwait 1\n");
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_GT(Time::Now(), frozen);

  // Logged before the console is first opened, so finding it there later shows that earlier lines
  // are kept.
  Log::Warning("A line for the console");
  game.Run("tap \"Tools\"\nwait 1\ntap \"Panels\"\nwait 1\ntap \"Console\"\nwait 1\n");
  EXPECT_FALSE(game.IsShown("\"A line for the console\"")) << "the console is drawn only with the debug captions";
  EXPECT_FALSE(game.IsShown("console/open"));
  game.Run("tap \"Developer\"\nwait 1\ntap cheat_toggle/switch\nwait 1\ntap \"Console\"\nwait 1\n");
  EXPECT_TRUE(game.IsShown("\"A line for the console\""));
  EXPECT_TRUE(game.IsShown("console/open"));
  EXPECT_FALSE(game.IsShown("cheats_window/root")) << "the panel comes in front";

  // The back key closes the tool in front, one at a time, and never reaches the menu's quit question.
  game.Run("key F1\nwait 1\nback\nwait 1\n");
  EXPECT_FALSE(game.IsShown("cheats_window/root"));
  EXPECT_TRUE(game.IsShown("\"A line for the console\""));
  game.Run("back\nwait 1\n");
  EXPECT_FALSE(game.IsShown("\"A line for the console\""));
  EXPECT_FALSE(game.IsShown("device/dialog/scrim"));
  // The first back closed the panel, which F1 had brought up over the console, and the second
  // closed the console. Only this third one finds no tool open and reaches the quit question.
  game.Run("back\nwait 1\n");
  EXPECT_TRUE(game.IsShown("device/dialog/scrim")) << "with the tools closed, back is the game's again";
}

// The console stands in the safe area clear of an advert banner, keeps every line however long the log, tells what a
// control does while the mouse is over it, and follows a drag of its title bar.
TEST_F(DebugToolsScenario, TheConsoleKeepsEveryLineExplainsItsControlsAndMovesByItsTitleBar) {
  Driver& game = OpenMenu(true);
  constexpr int kLines = 260;
  for (int i = 0; i < kLines; ++i) Log::Warning("console line " + std::to_string(i));
  game.Run("key F1\nwait 1\ntap \"Tools\"\nwait 1\ntap \"Developer\"\nwait 1\ntap cheat_toggle/switch\nwait 1\n");
  game.Run("key F1\nwait 1\n");
  // With the debug captions on, the console's own button stands at the top left, below the safe area's top.
  const Handle<Console> console = World::FindComponent<Console>();
  ASSERT_TRUE(console);
  const Handle<Node> open = console->GetNode()->Find("open");
  const Rect button = ScreenRect(*open);
  // The wanted place comes from the console's own function, given the scale of the canvas that
  // holds the button; the checks allow one pixel for rounding.
  const Rect wantedButton = Console::ButtonRect(open->GetComponentInParents<Canvas>()->ScaleFactor());
  EXPECT_NEAR(button.x, wantedButton.x, 1);
  EXPECT_NEAR(button.y, wantedButton.y, 1);
  EXPECT_NEAR(button.height, wantedButton.height, 1);
  // The minimum is 112 canvas units turned into pixels: at a scale of 0.5 the button must be at
  // least 56 pixels high.
  EXPECT_GE(wantedButton.height, 112 * open->GetComponentInParents<Canvas>()->ScaleFactor()) << "big enough to tap";
  game.Run("tap console/open\nwait 1\n");
  ASSERT_TRUE(console->IsOnScreen());
  const Handle<Node> window = console->GetNode()->Find("window");
  const Rect placed = ScreenRect(*window), wanted = Console::WindowRect();
  EXPECT_NEAR(placed.x, wanted.x, 1);
  EXPECT_NEAR(placed.y, wanted.y, 1);
  EXPECT_NEAR(placed.width, wanted.width, 1);
  EXPECT_NEAR(placed.height, wanted.height, 1);
  EXPECT_GT(wanted.y, Screen::SafeArea().y + Console::Margin) << "the bottom keeps room for a banner";

  int shown = 0;
  for (const Handle<Node>& line : window->Find("content")->Children()) {
    const Handle<Text> text = line->GetComponent<Text>();
    // Adds 1 for each matching line and 0 for a child without text. The game's own log lines lack
    // the prefix, so they do not disturb the count of 260.
    shown += text && text->GetText().starts_with("console line ");
  }
  EXPECT_EQ(shown, kLines) << "the first lines are kept as well as the last";
  Log::Warning("one more");
  game.Run("wait 0.2\n");
  const Handle<Node> last = window->Find("content")->Children().back();
  EXPECT_EQ(last->GetComponent<Text>()->GetText(), "one more") << "a new line comes last";

  const Handle<Node> tip = window->Find("tip");
  EXPECT_FALSE(tip->IsActiveSelf());
  // Only moves the pointer, without a press, so the tip appears while the log stays uncleared.
  game.Move(game.Locate("window/bar/clear"));
  game.Run("wait 0.2\n");
  EXPECT_TRUE(game.IsShown("\"Clear the contents of the console.\""));
  game.Move(game.Locate("window/bar/collapse/switch"));
  game.Run("wait 0.2\n");
  EXPECT_TRUE(game.IsShown("\"Hide repeated messages.\""));

  const Vec2 title = game.Locate("window/header/title");
  game.Drag(title, title + Vec2(-12, 60), 0.5f);
  game.Run("wait 0.2\n");
  const Rect moved = ScreenRect(*window);
  EXPECT_NEAR(moved.width, placed.width, 1) << "it keeps its size";
  // The drag adds 60 to y in window rows, which grow downwards, while the rectangle's y grows
  // upwards and so must fall. Asking for just over 20 leaves room for the start of the drag.
  EXPECT_LT(moved.y, placed.y - 20) << "down with the pointer, whose window rows run top first";
}

TEST_F(DebugToolsScenario, TheGeneratorFillsMyWorksAndAChoiceOfNothingReturnsToItsFirstPage) {
  Driver& game = OpenMenu(true);
  game.Run("key F1\nwait 1\ntap \"Tools\"\nwait 1\ntap \"Panels\"\nwait 1\ntap \"Save generator\"\nwait 1\n");
  game.Run("tap generator_panel/prepare/count\ntype 3\nwait 1\ntap \"Generate\"\nwait 3\n");
  // No category is chosen yet. The message shows only for a while, so after three seconds either
  // it or the first page it gives way to is accepted.
  EXPECT_TRUE(game.IsShown("\"Category not selected!\"") || game.IsShown("generator_panel/prepare/generate"));
  game.Run("wait 2\n");
  EXPECT_TRUE(game.IsShown("generator_panel/prepare/generate")) << "back on the first page";

  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  const int before = store->GetSavedImagesCount();
  // The count of 3 typed earlier still stands, so choosing a category is all that this second run
  // needs.
  game.Run("tap c2d/switch\ntap \"Generate\"\nuntil shown generator_panel/prepare/generate\n");
  EXPECT_EQ(store->GetSavedImagesCount(), before + 3);
  EXPECT_EQ(store->GetSavedImagesCountComplete(), 3);
  const Color stage = World::Find("generator_panel")->Find("progress/stage")->GetComponent<Text>()->GetColor();
  // Pure red adds up to 1 and white to 3, so a sum above 1.5 rules out the error's colour.
  EXPECT_GT(stage.r + stage.g + stage.b, 1.5f) << "after the error's red, the run's stage is light on the dark panel";
}

TEST_F(DebugToolsScenario, ACompletionJobCountsAPictureWhoseFileFailsAndEnds) {
  OpenMenu(true);
  std::vector<std::shared_ptr<ImageInfo>> pictures;
  for (const auto& picture : DataManager::Instance().GetLoadedImages()->Images()) {
    if (!picture->Is3D) {
      pictures.push_back(picture);
      break;
    }
  }
  ASSERT_EQ(pictures.size(), 1u);
  // Has an id but no picture file behind it, which makes its step of the job fail. It comes
  // second, after a picture that works.
  auto missing = std::make_shared<ImageInfo>();
  missing->Id = "20240101_nowhere";
  pictures.push_back(missing);
  DebugController& debug = *DebugController::Instance();
  auto ended = std::make_shared<bool>(false);
  // The lambda captures nothing and takes its data as parameters: a coroutine keeps copies of its
  // parameters in its own frame, while captures would be gone with the temporary lambda at the end
  // of this statement.
  DebugTools::RunJob(
      [](DebugController* job, std::vector<std::shared_ptr<ImageInfo>> list, std::shared_ptr<bool> done) -> Task<> {
        co_await job->MakeCompleteAllFreeWorks(std::move(list));
        *done = true;
      }(&debug, pictures, ended));
  Game().Until([&] { return *ended; }, "the job ends");
  // Reads 2 after a list of two pictures, so the one that failed is counted as well, although it
  // leaves no saved work.
  EXPECT_EQ(debug.WorksLeft(), 2);
  EXPECT_TRUE(MainManager::Instance()->GetSavedWorksList()->CheckAnySaveCompleted(pictures[0]->Id));
  EXPECT_FALSE(MainManager::Instance()->GetSavedWorksList()->SaveOfImageIdExists(missing->Id));
}

}  // namespace
}  // namespace dotloom
