#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/scene/time.h"
#include "game/core/main_manager.h"
#include "game/debug/debug_tools.h"
#include "game/saves/saved_works_list.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

class DebugToolsScenario : public ScenarioTest {
 protected:
  Driver& OpenMenu(bool debug) {
    m_options.game.application.debug = debug;
    Driver& game = Start();
    game.Run("until scene MenuScene\ndismiss\nwait 3\ndismiss\n");
    return game;
  }
};

TEST_F(DebugToolsScenario, WithoutTheFlagF1OpensNothing) {
  Driver& game = OpenMenu(false);
  game.Run("key F1\nwait 1\n");
  EXPECT_FALSE(DebugTools::Instance());
  EXPECT_FALSE(game.IsShown("cheats_window"));
}

TEST_F(DebugToolsScenario, TheTimeButtonsFreezeAndRestoreGameTimeAndTheConsoleShowsTheLog) {
  Driver& game = OpenMenu(true);
  game.Run("key F1\nwait 1\ntap \"x0\"\n");
  EXPECT_EQ(Time::Scale(), 0);
  const double frozen = Time::Now();
  game.Run("wait 1\n");
  EXPECT_EQ(Time::Now(), frozen);
  EXPECT_TRUE(game.IsShown("\"Current scale: x0\""));
  game.Run("tap \"Reset\"\nwait 1\n");
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_GT(Time::Now(), frozen);

  Log::Warning("A line for the console");
  game.Run("tap \"Tools\"\nwait 1\ntap \"Panels\"\nwait 1\ntap \"Console\"\nwait 1\n");
  EXPECT_TRUE(game.IsShown("\"A line for the console\""));
  EXPECT_FALSE(game.IsShown("cheats_window/root")) << "the panel comes in front";
}

TEST_F(DebugToolsScenario, TheGeneratorFillsMyWorksAndAChoiceOfNothingReturnsToItsFirstPage) {
  Driver& game = OpenMenu(true);
  game.Run("key F1\nwait 1\ntap \"Tools\"\nwait 1\ntap \"Panels\"\nwait 1\ntap \"Save generator\"\nwait 1\n");
  game.Run("tap generator_panel/prepare/count\ntype 3\nwait 1\ntap \"Generate\"\nwait 3\n");
  EXPECT_TRUE(game.IsShown("\"Category not selected!\"") || game.IsShown("generator_panel/prepare/generate"));
  game.Run("wait 2\n");
  EXPECT_TRUE(game.IsShown("generator_panel/prepare/generate")) << "back on the first page";

  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  const int before = store->GetSavedImagesCount();
  game.Run("tap c2d/switch\ntap \"Generate\"\nuntil shown generator_panel/prepare/generate\n");
  EXPECT_EQ(store->GetSavedImagesCount(), before + 3);
  EXPECT_EQ(store->GetSavedImagesCountComplete(), 3);
}

}  // namespace
}  // namespace dotloom
