// The game's own links as a player meets them: a bonus link unlocks its pack when the game starts with it and when
// it is handed to a running game, once, and only through its expiry day.
#include <gmock/gmock.h>

#include "game/core/app_data/app_data_keys.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

// The fixture's clock reads 5 March 2030.
TEST_F(ScenarioTest, ABonusLinkUnlocksItsPackColdAndRunningButNeverTwiceOrLate) {
  m_options.game.application.launchLink = "zeraduv://bonus?pack=pack_music&exp_date=20300305";
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Wait(2);
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("pack_music"));
  game.Run("dismiss");

  game.Link("zeraduv://bonus?pack=pack_music&exp_date=20300305");   // A repeat.
  game.Link("zeraduv://bonus?pack=pack_sports&exp_date=20300304");  // Expired yesterday.
  game.Wait(2);
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("pack_music"));

  game.Link("zeraduv://bonus?pack=pack_sports&exp_date=20300305");
  game.Wait(2);
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("pack_music", "pack_sports"));
  EXPECT_THAT(game.State()["popups"].dump(), testing::HasSubstr("unlockBonusWindow"));
}

}  // namespace
}  // namespace dotloom
