// The support desk as a player reaches it from the settings page, and what the device keeps of it.
#include <gmock/gmock.h>

#include "base/files.h"
#include "game/core/main_manager.h"
#include "game/services/zen_desk_manager.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

using testing::HasSubstr;

class SupportTest : public ScenarioTest {};

TEST_F(SupportTest, TheHelpLineOpensTheHelpCentreAndTheTapIsRecorded) {
  Driver& game = Start("Showcase");
  game.UntilShown("settings");
  game.Run("tap settings\nwait 1\nwheel 270 600 -10\nwait 1\n");
  game.Tap("\"Help\"");
  game.UntilShown("\"Help center\"");
  EXPECT_TRUE(game.IsShown("\"How do I color a picture?\""));

  game.Tap("\"Got it\"");
  game.UntilGone("\"Help center\"");
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  EXPECT_THAT(analytics, HasSubstr(R"("event":"g_settings_action","params":{"action":"help")"));
}

// Once support has answered, the settings page offers the player's messages, and opening them is recorded.
TEST_F(SupportTest, TheMessagesLineOpensThePlayersRequestsAndTheTapIsRecorded) {
  Driver& game = Start("Showcase");
  game.UntilShown("settings");
  ZenDeskManager::Instance()->getUpdatesForDevice("2");
  game.Run("tap settings\nwait 1\nwheel 270 600 -10\nwait 1\n");
  // The first report of an answer only marks the help line; the line of messages comes with the next one.
  EXPECT_FALSE(game.IsShown("\"Support messages\""));
  ZenDeskManager::Instance()->getUpdatesForDevice("2");
  game.Wait(1);
  game.Tap("\"Support messages\"");
  game.Wait(1);
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  EXPECT_THAT(analytics, HasSubstr(R"("event":"g_settings_action","params":{"action":"help_messages")"));
}

// The menu's settings button carries the count of unread answers, and loses it once there are none.
TEST_F(SupportTest, TheSettingsButtonShowsTheUnreadAnswers) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("support_badge/count"));
  ZenDeskManager::Instance()->getUpdatesForDevice("2");
  game.Wait(1);
  EXPECT_TRUE(game.IsShown("support_badge/count"));
  EXPECT_TRUE(game.IsShown("\"2\""));
  ZenDeskManager::Instance()->getUpdatesForDevice("0");
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("support_badge/count"));
}

// As on a phone, the back key leaves the help centre and only that: the settings page stays under it.
TEST_F(SupportTest, TheBackKeyClosesOnlyTheHelpCentre) {
  Driver& game = Start("Showcase");
  game.UntilShown("settings");
  game.Run("tap settings\nwait 1\nwheel 270 600 -10\nwait 1\n");
  game.Tap("\"Help\"");
  game.UntilShown("\"Help center\"");
  game.Run("back\nwait 1\n");
  EXPECT_FALSE(game.IsShown("\"Help center\""));
  EXPECT_TRUE(game.IsShown("\"Help\""));
}

}  // namespace
}  // namespace dotloom
