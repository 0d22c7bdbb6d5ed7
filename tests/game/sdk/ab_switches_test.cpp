/*
 * Feeds remote configurations and test-group messages through the facade and checks what the
 * switches answer. Most switches follow the latest configuration, where a key left out returns to
 * its default, but the coin economy keeps its first answer for the whole run. The test groups
 * arrive by a separate message, and until then some queries throw while others return an empty
 * group.
 */
#include "game/sdk/ab_switches.h"

#include <gmock/gmock.h>

#include "facade_fixture.h"
#include "game/menu/main_menu.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/safe_area_gp.h"
#include "game/sdk/tern_ab_controller.h"

namespace dotloom {
namespace {

class AbSwitchesTest : public FacadeTest {
 protected:
  // The last page and the coin answer are static and outlive a test, so both are put back or the
  // next test would start with them.
  ~AbSwitchesTest() override {
    MainMenu::LastPage = MainMenuPage::None;
    AbCoins::ResetForTest();
  }
};

TEST_F(AbSwitchesTest, SwitchesReadTheirKeysAgainOnEveryConfiguration) {
  StartFacade();
  EXPECT_EQ(SafeAreaGP::Instance()->SafeAreaBottomDP(), 16) << "the safe zone is on by default";
  EXPECT_TRUE(AbColorSwitcher::Instance().IsEnabledHaptic());

  SendConfig(R"({"coins2_enabled_type":7,"mystery_picture_enabled":3,"haptic_on_error_removed":1,)"
             R"("safe_zone_enabled":0,"better_coins_visibility":2})");
  EXPECT_EQ(AbCoins2::Instance().Type(), AbCoins2::Coins2Type::none) << "7 names no type";
  EXPECT_FALSE(AbCoins2::Instance().IsOn());
  EXPECT_TRUE(AbMysteryPic::Instance().IsUseAdditinalLibrary());
  EXPECT_FALSE(AbMysteryPic::Instance().IsNeedToShowMystery());
  EXPECT_FALSE(AbColorSwitcher::Instance().IsEnabledHaptic());
  EXPECT_EQ(SafeAreaGP::Instance()->SafeAreaBottomDP(), 0);
  // With better_coins_visibility at 2, a player who left from Daily starts in Library, while
  // Search is kept.
  const std::pair<MainMenuPage, MainMenuPage> pages[] = {{MainMenuPage::Daily, MainMenuPage::Library},
                                                         {MainMenuPage::Search, MainMenuPage::Search}};
  for (const auto& [last, start] : pages) {
    MainMenu::LastPage = last;
    EXPECT_EQ(AbCoins3::Instance().GetPageToStartLibrary(), start) << EnumName(last);
  }

  // Leaves out the haptic, safe zone and visibility keys on purpose, to show that nothing carries
  // over from the configuration before.
  SendConfig(R"({"coins2_enabled_type":4,"mystery_picture_enabled":2})");
  EXPECT_TRUE(AbCoins2::Instance().IsOn());
  EXPECT_TRUE(AbCoins2::Instance().PriceShown());
  EXPECT_TRUE(AbCoins2::Instance().DiscountShown());
  EXPECT_EQ(AbCoins2::Instance().Discount(), 50) << "the built-in configuration";
  EXPECT_TRUE(AbMysteryPic::Instance().IsNeedToShowMystery());
  EXPECT_FALSE(AbMysteryPic::Instance().IsUseAdditinalLibrary());
  EXPECT_TRUE(AbColorSwitcher::Instance().IsEnabledHaptic()) << "the key is gone";
  MainMenu::LastPage = MainMenuPage::Daily;
  EXPECT_EQ(AbCoins3::Instance().GetPageToStartLibrary(), MainMenuPage::Daily) << "visibility 0";
}

TEST_F(AbSwitchesTest, TheCoinEconomyIsReadOnceARun) {
  StartFacade();
  SendConfig(R"({"enable_coins":0})");
  EXPECT_FALSE(AbCoins::IsCoins());
  SendConfig(R"({"enable_coins":1})");
  EXPECT_FALSE(AbCoins::IsCoins()) << "until the next start";
}

TEST_F(AbSwitchesTest, TheGroupsForTheSupportDeskListThreeTestsAndWaitForAllToStart) {
  StartFacade();
  ABGroups::InitializeAfterConsentAccepted();
  // Accepting consent only begins the start; the groups exist once the update message below has
  // come.
  EXPECT_THROW(ABGroups::GetAllGroups(), TernAbInitializationException);
  EXPECT_THROW(AbCoins3::Instance().IsNewBalance(), TernAbInitializationException);
  EXPECT_EQ(AbCoins2::GetGroup(), "") << "the cached group waits for the start without failing";

  Deliver("TABTestUpdated", R"({"ab_mysterypic_new":"b","ab_coins3_old":"ab_coins3_old_visibilityprice"})");
  EXPECT_TRUE(ABGroups::IsInit());
  // Tests without a group in the message are still listed, with nothing after the equals sign. The
  // coins group is not listed, yet it decides IsNewBalance.
  EXPECT_EQ(ABGroups::GetAllGroups(), "ab_animatedpic_new = , ab_animatedpic2_new = , ab_mysterypic_new = b, ");
  EXPECT_TRUE(AbCoins3::Instance().IsNewBalance());
}

}  // namespace
}  // namespace dotloom
