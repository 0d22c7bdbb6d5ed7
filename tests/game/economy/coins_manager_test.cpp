/*
 * Drives the coin manager through whole runs of the game: starting from a remote configuration or
 * a stored balance, earning, spending and restarting. Remote sets the configuration before
 * Initialization reads the first balance from it, and Balance then shows what each operation left.
 * Preferences carry the balance from one run to the next, so Restart closes and reopens them
 * around a reset of the manager.
 */
#include "game/economy/coins_manager.h"

#include <gmock/gmock.h>

#include "coins_fixture.h"
#include "game/catalogue/data_manager.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/economy/helper_coins.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class CoinsManagerTest : public CoinsTest {
 protected:
  // Every ChangeCoins the manager relays.
  void Listen() {
    // The handler writes into this test object and is registered under m_owner, which is a member
    // of the same object.
    CoinsManager::Instance().ChangeCoins.Add(Owner(&m_owner), [this](bool up) { changes.push_back(up); });
  }
  // In order of arrival: true for coins earned, false for coins spent.
  std::vector<bool> changes;

 private:
  Object m_owner;
};

TEST_F(CoinsManagerTest, TheFirstBalanceComesFromTheActiveConfiguration) {
  const struct {
    const char* remote;
    int balance;
  } cases[] = {
      {R"({"enable_coins":1})", 1000},
      {R"({"coins2_enabled_type":4})", 10000},
      {R"({"enable_coins":1,"coins_config":"{\"is_online\":1,\"balance\":25,\"book\":[1],\"3d\":[1,1],)"
       R"(\"easy\":[1,1],\"medium\":[1,1],\"fullscreen\":[1,1]}"})",
       25},
      // A rejected configuration gives way to the built-in one as a whole.
      {R"({"enable_coins":1,"coins_config":"{\"is_online\":1,\"balance\":-5}"})", 1000},
      {R"({"coins2_enabled_type":4,"coins2_config":"{\"discount\":5,\"balance\":\"lots\"}"})", 10000},
  };
  // Each case is a fresh install. The preferences must be emptied first, because a stored balance
  // would win over the configured one, and the configuration must arrive before Initialization.
  for (const auto& c : cases) {
    Preferences::DeleteAll();
    AbCoins::ResetForTest();
    CoinsManager::Instance().ResetForTest();
    Remote(c.remote);
    CoinsManager::Instance().Initialization();
    EXPECT_EQ(Balance().Value(), c.balance) << c.remote;
    // The default of -1 tells a key that was never written from a stored balance.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt(HelperCoins::CoinsKey, -1), c.balance) << "stored at once: " << c.remote;
  }
}

// 40 stored and 250 pending make 290. The pending key is set to zero as it is credited; otherwise
// the restart would add it again and give 540.
TEST_F(CoinsManagerTest, TheStoredBalanceWinsAndAPendingAmountIsCreditedOnce) {
  Remote(R"({"enable_coins":1})");
  PlayerPrefsWrapper::SetInt(HelperCoins::CoinsKey, 40);
  PlayerPrefsWrapper::SetInt(HelperCoins::CoinsSyncKey, 250);
  Listen();
  CoinsManager::Instance().Initialization();
  EXPECT_EQ(Balance().Value(), 290);
  EXPECT_EQ(PlayerPrefsWrapper::GetInt(HelperCoins::CoinsSyncKey, -1), 0);
  Restart();
  EXPECT_EQ(Balance().Value(), 290);
}

TEST_F(CoinsManagerTest, SpendingAndEarningStopAtTheirLimitsWithoutAnEvent) {
  Remote(R"({"enable_coins":1})");
  CoinsManager::Instance().Initialization();
  Listen();
  // One coin more than the balance of 1000 refuses the whole charge, while the exact balance can
  // be spent down to zero.
  EXPECT_FALSE(Balance().Synchronize(1001, false, true));
  EXPECT_TRUE(changes.empty());
  EXPECT_TRUE(Balance().Synchronize(1000, false, true));
  EXPECT_EQ(Balance().Value(), 0);

  // Two below the largest int. One more coin is accepted and gives 2147483646; the next would
  // reach 2147483647 and is refused.
  Balance().SetValue(2147483645);
  EXPECT_TRUE(Balance().Synchronize(1, true, true));
  EXPECT_EQ(Balance().Value(), 2147483646);
  EXPECT_FALSE(Balance().Synchronize(1, true, true));
  // The smallest int, written as a subtraction because 2147483648 does not fit an int literal. Its
  // absolute value does not fit an int either.
  EXPECT_FALSE(Balance().Synchronize(-2147483647 - 1, true, true)) << "no overflow in the absolute value";
  EXPECT_EQ(PlayerPrefsWrapper::GetInt(HelperCoins::CoinsKey), 2147483646);
  // Only the two accepted Synchronize calls are heard, the charge of 1000 and the gain of 1.
  // SetValue and the refused calls add nothing.
  EXPECT_THAT(changes, ElementsAre(false, true));
}

// As shipped: coins on, a finished picture pays, a locked one costs its price once; both survive a restart.
TEST_F(CoinsManagerTest, AsShippedRewardsAndPurchasesSurviveARestart) {
  Remote(R"({"enable_coins":1})");
  CoinsManager& coins = CoinsManager::Instance();
  coins.Initialization();
  const auto picture = Picture("locked");
  // Height 60 is a medium picture, with a reward of 400 and a price of 700.
  EXPECT_EQ(coins.GetRewardOfCoins(picture.get(), 60), 400);
  coins.SetRewardOfCoins(coins.GetRewardOfCoins(picture.get(), 60));
  EXPECT_TRUE(coins.CheckCoins(*picture, 60));
  EXPECT_TRUE(coins.SetWasteOfCoins(picture, 60));
  EXPECT_EQ(coins.GetLastImageInfoOpenedForCoins(*picture), "coins");
  EXPECT_EQ(coins.GetLastImageInfoOpenedForCoins(*Picture("other")), std::nullopt);
  EXPECT_EQ(Balance().Value(), 1000 + 400 - 700);

  Restart();
  EXPECT_EQ(Balance().Value(), 700);
  // Height 91 is the first fullscreen one. The refusal must leave the balance as it was.
  EXPECT_FALSE(coins.SetWasteOfCoins(Picture("dear"), 91)) << "2200 is more than the balance";
  EXPECT_EQ(Balance().Value(), 700);
  EXPECT_EQ(coins.GetLastImageInfoOpenedForCoins(*picture), std::nullopt) << "only in the run that bought it";
}

TEST_F(CoinsManagerTest, AVideoDoublesTheRewardOnlyUnderLockStart) {
  const auto picture = Picture("p");
  // The id goes into a singleton that outlives the test, so it is taken out again at the end.
  DataManager::Instance().AddIdToImagesWithDoubleCoinsReward("p");
  Remote(R"({"coins2_enabled_type":1})");
  CoinsManager& coins = CoinsManager::Instance();
  coins.Initialization();
  EXPECT_EQ(coins.GetRewardOfCoins(picture.get(), 60), 600);
  EXPECT_EQ(coins.GetRewardOfCoins(nullptr, 0), 350 * 1) << "the 3D reward is never doubled";
  // No new Initialization follows, so the reward has to be worked out from the configuration in
  // force at the call. The id is still registered; only the type brings 600 back to 300.
  Remote(R"({"coins2_enabled_type":2})");
  EXPECT_EQ(coins.GetRewardOfCoins(picture.get(), 60), 300);
  DataManager::Instance().RemoveIdFromImagesWithDoubleCoinsReward("p");
}

// With the second economy's discount alone: 10000, a price of 350 for 700, and a reward of 300 afterwards.
TEST_F(CoinsManagerTest, TheDiscountEconomyChargesHalfAndPaysItsOwnReward) {
  Remote(R"({"coins2_enabled_type":4})");
  CoinsManager& coins = CoinsManager::Instance();
  coins.Initialization();
  const auto picture = Picture("new");
  const int price =
      HelperCoins::GetDiscountedPrice(coins.GetWasteOfCoins(*picture, 60), AbCoins2::Instance().Discount());
  ASSERT_EQ(price, 350);
  ASSERT_TRUE(coins.CheckCoins(price));
  // This call charges the amount it is given, so the discount must be applied beforehand: 10000 -
  // 350 leaves 9650. SetWasteOfCoins takes a height and finds the price itself.
  EXPECT_TRUE(coins.SetWasteOfCoinsPrice(picture, price));
  EXPECT_EQ(Balance().Value(), 9650);
  coins.SetRewardOfCoins(coins.GetRewardOfCoins(picture.get(), 60));
  EXPECT_EQ(Balance().Value(), 9950);
}

}  // namespace
}  // namespace dotloom
