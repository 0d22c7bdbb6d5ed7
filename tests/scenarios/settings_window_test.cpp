// The settings page as a player uses it, across restarts of the game.
#include "engine/scene/world.h"
#include "game/core/app_data/app_data.h"
#include "game/ui/widgets/switcher.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class SettingsWindowScenario : public ScenarioTest {
 protected:
  Driver& OpenSettings() {
    Driver& game = Start("Showcase");
    game.UntilShown("settings");
    game.Tap("settings");
    game.UntilShown("settings_window");
    game.Wait(0.5f);
    return game;
  }
  static bool SwitchOf(std::string_view line) {
    return World::Find(line)->Find("switch")->GetComponent<Switcher>()->Value();
  }
};

TEST_F(SettingsWindowScenario, SwitchesTappedJustBeforeTheWindowClosesSurviveARestart) {
  const char* const lines[] = {"hide_completed", "hide_3d", "highlight_cells", "loupe"};
  std::map<std::string, bool> chosen;
  Driver& game = OpenSettings();
  for (const char* line : lines) {
    chosen[line] = !SwitchOf(line);
    game.Tap(line);
  }
  game.Tap("done");
  Close();
  AppData::Reset();

  OpenSettings();
  for (const char* line : lines) EXPECT_EQ(SwitchOf(line), chosen[line]) << line;
}

TEST_F(SettingsWindowScenario, TheBackKeyLeavesAboutForTheSettingsAndThenTheSettings) {
  Driver& game = OpenSettings();
  game.Wheel({270, 600}, -30);
  game.Wait(1);
  game.Tap("about");
  game.UntilShown("about_window");
  game.Back();
  game.UntilGone("about_window");
  EXPECT_TRUE(game.IsShown("settings_window"));
  game.Wait(0.5f);  // The settings come back over a few frames.
  game.Back();
  game.UntilGone("settings_window");
  EXPECT_TRUE(game.IsShown("fox"));
}

// Each entry answers inside the game: the tutorial goes back to the settings, and the licences can be read here.
TEST_F(SettingsWindowScenario, TheTutorialAndTheLicencesAnswerInsideTheGame) {
  Driver& game = OpenSettings();
  game.Wheel({270, 600}, -30);
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("more_apps"));  // The game has no page of other games to lead to.
  game.Tap("tutorial");
  game.UntilShown("tutorial_window");
  game.Wait(1);
  EXPECT_TRUE(game.IsShown("\"Got it\""));
  EXPECT_FALSE(game.IsShown("\"Start coloring\""));
  game.Back();
  game.UntilGone("tutorial_window");
  game.Wait(0.5f);
  game.Tap("about");
  game.UntilShown("about_window");
  game.Wait(0.5f);
  EXPECT_FALSE(game.IsShown("other_apps"));
  game.Tap("licenses");
  game.UntilShown("licenses_window");
  EXPECT_TRUE(game.IsShown("licenses_window/box/content/credits"));
}

}  // namespace
}  // namespace dotloom
