// The recovery of a player's pictures at start, as the player sees it: its progress, the wait for the internet, the
// choice after a failure, and no popup once a list is used up.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/json.h"
#include "game/core/app_data/app_data.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

// The sample list that the content tree publishes: seven started pictures and three finished ones.
constexpr char kSampleList[] = "https://content.dotloom.invalid/recovery/sample_progress_20300301.json";

class RecoveryScenarioTest : public ScenarioTest {
 protected:
  // The following starts are given the list.
  void Configure(const std::string& address) {
    const auto facts = m_folder.Path() / "facts.json";
    WriteFileAtomically(facts, ToJsonText(Json{{"remote", {{"progress_file", address}}}}));
    m_options.game.application.deviceFile = facts;
  }
  void Restart() {
    Close();
    AppData::Reset();  // As a new process would.
    Start();
  }
  int Reports(std::string_view name) const {
    const std::string log = ReadTextFile(m_folder.Path() / "data/device/analytics.jsonl");
    int count = 0;
    for (size_t at = log.find(name); at != std::string::npos; at = log.find(name, at + 1)) ++count;
    return count;
  }
};

TEST_F(RecoveryScenarioTest, TwoOfTenPresentShowAFifthAndAnOfflineRunWaitsAndGoesOnByItself) {
  Start().Run(
      "until scene MenuScene\n"
      "open 20261220_fox\ndismiss\npaint 10\nback\nuntil scene MenuScene\n"
      "open 20261220_strawberry\ndismiss\npaint 10\nback\nuntil scene MenuScene\n");
  Configure(kSampleList);
  Restart();
  Game().Run("until shown \"20%\"\n");
  EXPECT_TRUE(Game().IsShown("\"Restoring your pictures\""));
  Game().Shot(m_folder.Path() / "running.png");

  Game().Run("online 0\nuntil shown \"Waiting for the internet\"\n");
  EXPECT_TRUE(Game().IsShown("recovery_popup/box/content/phone/icon/wifi"));
  EXPECT_FALSE(Game().IsShown("recovery_popup/box/content/phone/icon/hourglass"));
  Game().Shot(m_folder.Path() / "waiting.png");
  Game().Back();
  EXPECT_TRUE(Game().IsShown("recovery_popup")) << "the back key does not leave a recovery";
  Game().Run("wait 3\nonline 1\nuntil gone recovery_popup\nuntil scene MenuScene\n");
  EXPECT_EQ(Game().State()["works_in_progress"], 7);
  EXPECT_EQ(Game().State()["works_completed"], 3);
  EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "data" / SavesRecoveryFromServerManager::CacheDirName))
      << "its cache is gone";

  const int reports = Reports("content_recovery");
  Restart();
  Game().Run("until scene MenuScene\n");
  EXPECT_EQ(Reports("content_recovery"), reports) << "the next start runs no recovery, and shows no popup";
}

TEST_F(RecoveryScenarioTest, AfterAFailureThePlayerTriesAgainOrGoesOnWithoutThePictures) {
  Configure("no address");
  Start().Run("until shown \"Restoring stopped\"\n");
  Game().Shot(m_folder.Path() / "interrupted.png");
  Game().Run("tap \"Try again\"\nuntil shown \"Restoring stopped\"\nback\nuntil shown \"Restoring stopped\"\n");
  EXPECT_EQ(Reports("\"try_again\""), 2) << "the back key tries again too";
  Game().Run("tap \"Continue without them\"\nuntil scene MenuScene\n");
  EXPECT_EQ(Reports("\"proceed\""), 1);
  EXPECT_EQ(Reports("recovery_interrupted_displayed"), 3);
  EXPECT_FALSE(Game().IsShown("recovery_popup"));
}

}  // namespace
}  // namespace dotloom
