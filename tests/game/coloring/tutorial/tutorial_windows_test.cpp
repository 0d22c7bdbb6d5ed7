/*
 * Opens the tutorial windows through the UI manager and checks their pages, their stored
 * completion flags and the analytics they send. The fixture builds a small canvas with a window
 * manager, which has to exist before a window is opened. Most tests then call Init, turn pages or
 * press buttons, and compare the reports gathered since the last reading. Steps of time let
 * transitions end before the scene is checked.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "engine/render/screen.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/coloring/tutorial/tutorial_double_tap.h"
#include "game/coloring/tutorial/tutorial_mystery_picture.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/ui/localization/translatable_text.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

class TutorialWindowsTest : public DataFolderTest {
 protected:
  // The screen size is set before the canvas is built; the destructor puts the default metrics
  // back, as they are global.
  TutorialWindowsTest() {
    Screen::Set({.size = {1080, 1920}});
    Build(R"(<Node name="ui"><Canvas/><Node name="popups" anchor="stretch"/>
               <WindowManager popupParent="#popups" canvas="#."/></Node>)");
  }
  ~TutorialWindowsTest() override { Screen::Set({}); }

  // Two frames pass before the window is handed over, so tests call Init on a window that has
  // already been through its first updates.
  template <class T>
  Handle<T> Open(UiElementType type) {
    Handle<T> window = UIManager::Instance().CreateNewUIElement<T>(type);
    StepFrames(2);
    return window;
  }
  // Each tutorial report as "event action type screen", without the parts it lacks.
  std::vector<std::string> Reports() {
    std::vector<std::string> reports;
    for (const auto& sent : sentAnalytics.events) {
      if (sent.name.find("tutorial") == std::string::npos) continue;
      // An event without arguments is read as an empty object and yields just its name. With
      // action skip, type 2D and screen 0, g_tutorial_action becomes "g_tutorial_action skip 2D
      // 0".
      const Json args = Json::parse(sent.json.value_or("{}"));
      std::string line = sent.name;
      for (const char* key : {"action", "type", "screen"})
        if (args.contains(key)) line += " " + args[key].get<std::string>();
      reports.push_back(line);
    }
    // Emptying the list makes each call return what came since the one before, so a bare call to
    // Reports() throws away events a test does not care about.
    sentAnalytics.events.clear();
    return reports;
  }
  using Lines = std::vector<std::string>;
};

TEST_F(TutorialWindowsTest, HowToWindowCountsAsDoneOnceShownAndReportsEveryPage) {
  auto window = Open<TutorialWindow>(UiElementType::Tutorial2D);
  ASSERT_TRUE(window);
  window->Init("picture", "2D");
  // Init alone stores the flag, and only the one for the kind of picture it was given.
  EXPECT_TRUE(AppData::TutorialCompleted.Get());
  EXPECT_FALSE(AppData::TutorialCompleted3D.Get());
  EXPECT_EQ(window->PagesCount(), 3);
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_display 2D 0"}));
  const auto points = window->GetNode()->Find("dots")->Children();
  EXPECT_FLOAT_EQ(points[0]->GetComponent<Graphic>()->GetColor().a, 1);
  EXPECT_FLOAT_EQ(points[1]->GetComponent<Graphic>()->GetColor().a, 0.3f);

  window->OnSelectIndexHandler(1);
  window->OnSelectIndexHandler(1);  // The strip reporting the same page again changes nothing.
  window->OnSelectIndexHandler(0);
  // A page turn sends two reports: an action that names the page being left, then a display of the
  // page reached. Going from 0 to 1 is "continue" and from 1 to 0 is "back".
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_action continue 2D 0", "g_tutorial_display 2D 1",
                              "g_tutorial_action back 2D 1", "g_tutorial_display 2D 0"}));
  window->CloseButtonClick();
  // Closing on page 0 of 3 counts as a skip, since the last page was not reached.
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_action skip 2D 0"}));
}

TEST_F(TutorialWindowsTest, ClosingOnTheLastPageFinishesIt) {
  auto window = Open<TutorialWindow>(UiElementType::Tutorial2D);
  window->Init("settings", "3D");
  EXPECT_TRUE(AppData::TutorialCompleted3D.Get());
  // With three pages, index 2 is the last one.
  window->OnSelectIndexHandler(2);
  Reports();
  window->StartButtonClick();
  // The finish report carries 3, one past the index of the last page.
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_finish 3D 3"}));
}

// The start popups queued behind the how-to window, the coins one among them, open once it closes, not at the end.
TEST_F(TutorialWindowsTest, ClosingTheHowToWindowOpensThePopupQueuedBehindIt) {
  auto window = Open<TutorialWindow>(UiElementType::Tutorial2D);
  window->Init("picture", "2D");
  bool opened = false;
  // The how-to window is still open, so the popup has to wait, and its callback sets the flag only
  // when the popup is really created.
  WindowManager::Instance()->EnqueuePopup<TutorialMysteryPicture>(
      UiElementType::MysteryTutorialWindow, [&](Handle<TutorialMysteryPicture> popup) { opened = bool(popup); });
  EXPECT_FALSE(opened);
  window->StartButtonClick();
  StepFrames(2);
  EXPECT_TRUE(opened);
}

TEST_F(TutorialWindowsTest, SwipePageDescribesThePlayersSetting) {
  // Set before the window opens, so that the swipe page finds the setting when it picks its text.
  AppData::SimpleSwipeEnabled.Set(false);
  auto window = Open<TutorialWindow>(UiElementType::Tutorial2D);
  window->Init("picture", "2D");
  EXPECT_EQ(window->GetNode()->Find("strip/pages/swipe/text")->GetComponent<TranslatableText>()->Key(),
            "tutor_3_toggle_off");
}

TEST_F(TutorialWindowsTest, MysteryTutorialIsDoneOnlyFromItsLastPage) {
  auto window = Open<TutorialMysteryPicture>(UiElementType::MysteryTutorialWindow);
  ASSERT_TRUE(window);
  window->Init();
  StepSeconds(1);
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_display mystery mystery_picture_1"}));
  // Presses the continue button of the named page and waits for the strip to finish moving.
  auto continueOn = [&](std::string_view page) {
    window->GetNode()->Find("strip/pages/" + std::string(page) + "/continue")->GetComponent<Button>()->Click();
    StepSeconds(1);
  };
  continueOn("cover");
  EXPECT_EQ(window->CurrentIndex(), 1);
  // Screen names count from 1 while page indices count from 0, so index 1 is reported as
  // mystery_picture_2.
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_action continue mystery mystery_picture_1",
                              "g_tutorial_display mystery mystery_picture_2"}));
  window->OnPageChanged(0);
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_action back mystery mystery_picture_2",
                              "g_tutorial_display mystery mystery_picture_1"}));
  EXPECT_FALSE(AppData::MysteryTutorialCompleted.Get());
  // Jumps to the last page directly. Merely being there is not enough: the flag is stored by the
  // continue button pressed below.
  window->OnPageChanged(2);
  Reports();
  continueOn("reveal");
  EXPECT_TRUE(AppData::MysteryTutorialCompleted.Get());
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_finish mystery"}));
}

TEST_F(TutorialWindowsTest, BackKeyLeavesTheMysteryTutorialToComeAgain) {
  auto window = Open<TutorialMysteryPicture>(UiElementType::MysteryTutorialWindow);
  window->Init();
  window->BackButtonClick();
  StepSeconds(1);
  EXPECT_FALSE(window->GetNode()->IsActiveInTree());
  EXPECT_FALSE(AppData::MysteryTutorialCompleted.Get());
}

TEST_F(TutorialWindowsTest, NewBoosterPopupRecordsOnlyTheCellFinder) {
  auto finder = Open<TutorialNewBoosterPopup>(UiElementType::TutorialNewBooster);
  ASSERT_TRUE(finder);
  finder->Init(BoosterType::CellFinder);
  EXPECT_EQ(finder->WindowName(), "tutorial_cells_finder");
  EXPECT_NE(finder->GetNode()->Find("box/title")->GetComponent<Text>()->GetText(), "");
  finder->CloseButtonClick();
  EXPECT_TRUE(AppData::IsCellFinderBoosterTutorialShown.Get());
  // Lets the first popup finish closing before another of the same type is opened.
  StepFrames(2);

  // Cleared so that a wrong write by the bomb popup would be noticed.
  AppData::IsCellFinderBoosterTutorialShown.Set(false);
  auto bomb = Open<TutorialNewBoosterPopup>(UiElementType::TutorialNewBooster);
  bomb->Init(BoosterType::Bomb);  // No model: it closes at once and records nothing.
  StepFrames(2);
  EXPECT_FALSE(bomb->GetNode()->IsActiveInTree());
  EXPECT_FALSE(AppData::IsCellFinderBoosterTutorialShown.Get());
}

TEST_F(TutorialWindowsTest, DoubleTapLessonZoomsThenSwitches) {
  auto window = Open<TutorialDoubleTap>(UiElementType::DoubleTapTutorialWindow);
  ASSERT_TRUE(window);
  int completed = 0, closed = 0;
  window->Init([&] { ++completed; }, [&] { ++closed; });
  // Each wait of 0.6 seconds covers one transition of the lesson; the hint nodes are checked after
  // it.
  StepSeconds(0.6f);
  EXPECT_TRUE(window->GetNode()->Find("zoom")->IsActiveSelf());
  window->OnZoom();
  StepSeconds(0.6f);
  EXPECT_FALSE(window->GetNode()->Find("zoom")->IsActiveSelf());
  EXPECT_TRUE(window->GetNode()->Find("double_tap")->IsActiveSelf());
  // The completed callback runs at once, before the window has gone away.
  window->OnDoubleTap();
  EXPECT_EQ(completed, 1);
  StepSeconds(0.6f);
  EXPECT_FALSE(window->GetNode()->IsActiveInTree());
  EXPECT_EQ(Reports(), (Lines{"g_tutorial_display color_switch_double 0", "g_tutorial_action zoom color_switch 1",
                              "g_tutorial_finish color_switch 2"}));
  // The second callback belongs to leaving early, so finishing the lesson must not call it.
  EXPECT_EQ(closed, 0);
}

TEST_F(TutorialWindowsTest, DoubleTapLessonLetsPointersThroughAndBackLeaves) {
  auto window = Open<TutorialDoubleTap>(UiElementType::DoubleTapTutorialWindow);
  int closed = 0;
  // The first callback is left empty because this test leaves the lesson before completing it.
  window->Init({}, [&] { ++closed; });
  // A graphic that is a raycast target would catch the touches that the player is meant to make on
  // the picture below.
  for (const Handle<Graphic>& graphic : window->GetNode()->GetComponentsInChildren<Graphic>(true))
    EXPECT_FALSE(graphic->IsRaycastTarget()) << graphic->GetNode()->Name();
  window->BackButtonClick();
  EXPECT_EQ(closed, 1);
  // Leaving with the back key does not store the lesson as shown.
  EXPECT_FALSE(AppData::IsShowDoubleTapTutorial.Get());
}

}  // namespace
}  // namespace dotloom
