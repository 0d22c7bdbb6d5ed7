// What the start waits for of the SDK: it goes on once the device has sent the A/B groups, offline too, and stays on
// its logo for as long as they are withheld; and the device's shipped configuration turns the coin economy on.
#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/world.h"
#include "game/core/main_manager.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ab_tests.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

class SdkStartTest : public ScenarioTest {
 protected:
  void UseFacts(const std::string& facts) {
    WriteFileAtomically(m_folder.Path() / "facts.json", facts);
    m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  }
};

TEST_F(SdkStartTest, WithTheGroupsWithheldTheLogoStays) {
  UseFacts(R"({"ab": {"withhold": true}})");
  Driver& game = Start();
  game.Wait(20);
  EXPECT_EQ(World::ActiveSceneName(), "StartScene");
  EXPECT_TRUE(World::Find("start_screen"));
  EXPECT_FALSE(ABGroups::IsInit());
}

TEST_F(SdkStartTest, WithTheGroupsTheStartGoesOnOfflineToo) {
  m_options.game.offline = true;
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  EXPECT_TRUE(ABGroups::IsInit());
  EXPECT_TRUE(AbCoins::IsCoins());
  EXPECT_EQ(AbCoins::GetUrlLibrary(), "data/testlibrary/lib4.v2.json");
}

TEST_F(SdkStartTest, TheSdkHearsWhichScreenIsActive) {
  std::vector<std::string> screens;
  Object owner;
  NativeBridge::Called().Add(Owner(&owner),
                             [&screens](std::string_view, std::string_view method, const NativeArguments& arguments) {
                               if (method == "SetAppScreen" && !arguments.empty())
                                 screens.push_back(arguments[0].As<std::string>());
                             });
  OpenMenu();
  EXPECT_THAT(screens, testing::Contains("mainmenu_librarytab")) << "the library tab of the menu, in lower case";
}

}  // namespace
}  // namespace dotloom
