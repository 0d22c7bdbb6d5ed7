// The game's own links as a player meets them: a bonus link unlocks its pack when the game starts with it and when
// it is handed to a running game, once, and only through its expiry day; links to the meta game and the events open
// them, and leave the player in the library while there are none.
#include <fmt/chrono.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/app_data.h"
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

TEST_F(ScenarioTest, TheDebugSettingsBonusButtonUnlocksAShippedPack) {
  m_options.game.application.debug = true;
  Driver& game = Start();
  game.Run("until scene MenuScene\ndismiss\nwait 3\ndismiss\ntap settings_button\nwait 2\nwheel 270 500 -40\nwait 1\n");
  game.Run("tap debug_bonus\nwait 2\n");
  EXPECT_THAT(AppData::OpenedBonuses.Get(), ElementsAre("pack_music"));
}

// The shipped events run around the day their content was made, so these play today.
class EventLinksTest : public ScenarioTest {
 protected:
  EventLinksTest() {
    m_options.SetNow(
        fmt::format("{:%Y-%m-%d}T12:00:00Z", std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())));
  }
  // As the next process would, started with `link`.
  Driver& Relaunch(const std::string& link) {
    Close();
    AppData::Reset();
    DataManager::Reset();
    m_options.game.application.launchLink = link;
    return Start();
  }
  static bool OnEventPage(Driver& game) { return game.IsShown("event_bar"); }
};

TEST_F(EventLinksTest, LinksOpenBothEventsOnceThePlayerHasThemAndTheLibraryBefore) {
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Run("dismiss");
  // Before a first finished picture there are no events.
  for (const char* link : {"zeraduv://themedevent", "zeraduv://preparation", "zeraduv://liveops"}) {
    game.Link(link);
    game.Wait(2);
    EXPECT_EQ(game.State()["scene"], "MenuScene") << link;
    EXPECT_FALSE(OnEventPage(game)) << link;
  }

  // The events are there from the next start after a first finished picture.
  game.Run("open 20261220_fox\ndismiss\npaint 100\nwait 14\ndismiss\nuntil scene MenuScene\n");
  Driver& running = Relaunch("");
  running.UntilScene("MenuScene");
  running.Run("wait 3\ndismiss\n");
  running.Link("zeraduv://themedevent");
  running.Wait(2);
  EXPECT_TRUE(OnEventPage(running));
  // The event's first visit explains it; its pages go on by their own buttons.
  running.Run(
      "until shown eventtutorial_window/box/content/strip/pages/targets/next\n"
      "tap eventtutorial_window/box/content/strip/pages/targets/next\nwait 1\n"
      "tap eventtutorial_window/box/content/strip/pages/boxes/next\nwait 1\n"
      "tap eventtutorial_window/box/content/strip/pages/time/next\nwait 1.5\n");
  running.Link("zeraduv://preparation");
  running.UntilScene("PreparationForHolidays");

  // Without a season, a live-ops link falls back from the meta game to the themed event.
  for (const char* link : {"zeraduv://themedevent", "zeraduv://liveops"}) {
    Driver& cold = Relaunch(link);
    cold.UntilScene("MenuScene");
    cold.Wait(2);
    EXPECT_TRUE(OnEventPage(cold)) << link;
  }
  Relaunch("zeraduv://preparation").UntilScene("PreparationForHolidays");
}

TEST_F(EventLinksTest, AMetaLinkOpensTheSeasonOnlyWhenItCanRun) {
  Driver& game = Start();
  game.UntilScene("MenuScene");
  game.Link("zeraduv://meta");  // No season before the sixth launch.
  game.Wait(2);
  EXPECT_EQ(game.State()["scene"], "MenuScene");

  WriteFileAtomically(m_folder.Path() / "facts.json", R"({"remote": {"meta_session_start": 1}})");
  m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  Driver& season = Relaunch("");
  season.UntilScene("MenuScene");
  season.Link("zeraduv://meta");
  season.UntilScene("MetaGame");
  Relaunch("zeraduv://meta").UntilScene("MetaGame");
}

}  // namespace
}  // namespace dotloom
