// The game's own links as a player meets them: a bonus link unlocks its pack when the game starts with it and when
// it is handed to a running game, once, and only through its expiry day.
#include <gmock/gmock.h>

#include "engine/scene/world.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/menu/banners/link_banners.h"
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

// The library's own banner for a bonus pack opens that pack, and goes once it is open.
TEST_F(ScenarioTest, TheLibrarysBonusBannerOpensItsPackAndThenGoes) {
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Wait(2);
  game.Run("dismiss");
  const Handle<TopBannerFbBonus> banner = World::FindComponent<TopBannerFbBonus>();
  ASSERT_TRUE(banner);
  ASSERT_TRUE(banner->IsNeedToShow());
  const std::string pack = banner->BonusPak();
  banner->Click();
  game.Wait(2);
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre(pack));
  EXPECT_THAT(game.State()["popups"].dump(), testing::HasSubstr("unlockBonusWindow"));
  EXPECT_FALSE(banner && banner->IsNeedToShow());
}

}  // namespace
}  // namespace dotloom
