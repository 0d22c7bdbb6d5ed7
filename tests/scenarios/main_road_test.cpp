// The main road of a player, as one story: from the first launch through a finished picture and its win window, to
// the next launch, which opens on the work left unfinished.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/library_tabs.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/win_window.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class MainRoadTest : public ScenarioTest {
 protected:
  Driver& Launch() {
    Driver& game = Start();
    game.UntilScene(MainManager::kMenuScene);
    game.UntilShown("tab_library");
    game.Wait(1);
    return game;
  }
  std::string Picture() { return Game().State().value("picture", ""); }
  std::vector<std::string> Popups() { return Game().State().value("popups", std::vector<std::string>{}); }
  Vec2 Middle(const Node& node) { return Game().Geometry().ToWindow(ScreenRect(node).Center()); }
  std::string Analytics() { return ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl"); }
};

TEST_F(MainRoadTest, LaunchPickColourReplayFilterShareTakeASuggestionGoBackQuitAndComeBackToIt) {
  Driver& game = Launch();

  // Pick: the first picture of the library.
  game.Tap("new_list/grid/cell");
  game.UntilScene(MainManager::kWorkbookScene);
  game.Wait(2);
  game.Run("dismiss\n");
  const std::string first = Picture();
  ASSERT_FALSE(first.empty());

  // Colour to the end: the completion sequence, the reward, then the win window.
  game.Run("paint 100\nuntil shown completion/replay\nuntil shown claim\ntap claim\nuntil gone meta_coins_winscreen\n");
  EXPECT_THAT(Popups(), testing::ElementsAre("win_screen"));
  EXPECT_EQ(game.State().value("works_completed", 0), 1);

  // The replay takes the place of the hint and runs to its end.
  const Handle<WinWindow> win = World::FindComponent<WinWindow>();
  ASSERT_TRUE(win);
  ASSERT_TRUE(game.IsShown("\"Tap to replay\""));
  game.Run("tap actions/replay\nwait 0.5\n");
  EXPECT_FALSE(game.IsShown("\"Tap to replay\""));
  EXPECT_TRUE(win->IsReplaying());
  game.Until([&] { return !win->IsReplaying(); }, "the replay has ended");

  // A filter: the second one has a name, and applying it closes the window.
  game.Run("tap actions/filters\nuntil shown filter_window\nwait 1.5\n");
  const Handle<Node> picker = World::Find("Canvas/popups/filter_window/lower/picker/content");
  ASSERT_TRUE(picker);
  std::vector<Handle<Node>> thumbnails;
  for (int i = 0; i < picker->ChildCount(); ++i) {
    if (picker->Child(i)->IsActiveInTree()) thumbnails.push_back(picker->Child(i));
  }
  ASSERT_GT(thumbnails.size(), 1u);
  game.Tap(Middle(*thumbnails[1]));
  game.Wait(1);
  EXPECT_TRUE(game.IsShown("\"Paper\""));
  game.Run("tap ok\nuntil gone filter_window\n");
  EXPECT_TRUE(win->IsFilterChanged());

  // Share.
  game.Run("tap actions/share\nwait 1\n");
  EXPECT_THAT(Analytics(), testing::HasSubstr("g_picture_share"));
  EXPECT_TRUE(game.IsShown("\"Saved to your pictures\""));

  // A suggestion opens the next picture; colour a little of it and go back to the menu.
  game.Run("tap next/row/cell_0\nuntil scene WorkbookScene\nwait 2\ndismiss\n");
  const std::string second = Picture();
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, first);
  game.Run("paint 10\ntap back\nuntil scene MenuScene\nwait 1\n");
  EXPECT_EQ(game.State().value("works_in_progress", 0), 1);

  // Quit through the back key's question.
  game.Run("back\nwait 0.5\ntap \"Yes\"\nwait 0.5\n");
  ASSERT_TRUE(game.HasQuit());
  Close();
  AppData::Reset();

  // The next launch opens on the unfinished work.
  Driver& again = Launch();
  EXPECT_EQ(WindowManager::Instance()->GetMainMenu()->MenuPage(), MainMenuPage::InProgress);
  EXPECT_TRUE(again.IsShown("\"In progress\""));
  EXPECT_EQ(again.State().value("works_in_progress", 0), 1);
}

// A picture of the newest day that the player finished shows in the library as the work, marked done and no longer
// new: at once, back from the win window, and on the next launch.
TEST_F(MainRoadTest, AFinishedPictureIsColouredAndNoLongerNewInTheLibrary) {
  constexpr char kPicture[] = "20261220_cherries";
  const auto expectFinishedCell = [&](const char* when) {
    Handle<NewViewElement> cell;
    for (const Handle<Node>& node : World::Find("new_list/grid")->Children()) {
      const Handle<NewViewElement> element = node->GetComponent<NewViewElement>();
      if (element && element->GetImageInfo() && element->GetImageInfo()->Id == kPicture) cell = element;
    }
    ASSERT_TRUE(cell) << when;
    const Handle<RawImage> work = cell->GetNode()->Find("progress")->GetComponent<RawImage>();
    EXPECT_TRUE(work->IsEnabled() && work->GetTexture()) << when << ": the saved work lies over the picture";
    EXPECT_TRUE(cell->GetNode()->Find("done")->IsActiveSelf()) << when;
    EXPECT_FALSE(cell->GetNode()->Find("new_badge")->IsActiveSelf()) << when;
  };
  Driver& game = Launch();
  game.Run(std::string("open ") + kPicture + "\ndismiss\npaint 100\nuntil shown claim\ntap claim\n");
  game.Run("until gone meta_coins_winscreen\nwait 1\nback\nuntil scene MenuScene\nuntil shown new_list\nwait 2\n");
  // Finished pictures are hidden at first; the cell must show the work once they are shown.
  game.Run("tap settings_button\nuntil shown done\ntap hide_completed\nwait 0.5\ntap done\nwait 2\n");
  expectFinishedCell("back from the win window");
  Close();
  AppData::Reset();
  Driver& again = Launch();
  again.Run("tap tab_library\nuntil shown new_list\nwait 2\n");
  expectFinishedCell("on the next launch");
}

}  // namespace
}  // namespace dotloom
