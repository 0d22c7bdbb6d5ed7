/*
 * Checks the rules that turn a picture's height, kind and difficulty into prices and rewards, and
 * the handling of the remote configuration that may replace them. Most tests call the static
 * helpers directly, without starting the manager; only the analytics fields need it running.
 * Configuration text passes through parsing and validation, and a failure in either yields the
 * built-in configuration and an entry in the error list. Single lookups are more lenient and fall
 * back one value at a time.
 */
#include "game/economy/helper_coins.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "coins_fixture.h"
#include "game/services/analytics_args.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

using testing::HasSubstr;

class HelperCoinsTest : public CoinsTest {};

// The heights sit on both sides of each border: 25 and 26, 54 and 55, 90 and 91.
TEST_F(HelperCoinsTest, HeightsFallIntoFourClassesWithTheFirstEconomysPrices) {
  const auto picture = Picture("p");
  const struct {
    int height;
    const char* difficulty;
    int price;
    int reward;
  } cases[] = {{25, "super-easy", 300, 200}, {26, "easy", 500, 300},   {54, "easy", 500, 300},
               {55, "medium", 700, 400},     {90, "medium", 700, 400}, {91, "fullscreen", 2200, 1100}};
  for (const auto& c : cases) {
    EXPECT_EQ(HelperCoins::GetDifficulty(c.height), c.difficulty) << c.height;
    EXPECT_EQ(HelperCoins::GetPrice(*picture, c.height), c.price) << c.height;
    EXPECT_EQ(HelperCoins::GetReward(picture.get(), c.height), c.reward) << c.height;
  }
  // A 3D picture costs the 3D price whatever its height, a 3D book picture the book price.
  EXPECT_EQ(HelperCoins::GetPrice(*Picture("m", AccessStatus::Premium, true), 10), 1000);
  // Being a book counts before being 3D, so the price is 3500 and not 1000.
  BookImageInfo book;
  book.Is3D = true;
  EXPECT_EQ(HelperCoins::GetPrice(book, 10), 3500);
  // Without a picture the height plays no part: a height of 10 would pay 200 for an ordinary
  // picture.
  EXPECT_EQ(HelperCoins::GetReward(nullptr, 10), 500);
  // Names that are no class.
  EXPECT_EQ(HelperCoins::GetRewardByDifficulty(picture.get(), "giant"), 100);
  // An unknown name gets the fullscreen price but a reward below that of each height class.
  EXPECT_EQ(HelperCoins::GetPriceByDifficulty(*picture, "giant"), 2200);
  // Unlike "giant", this name is recognised and pays as much as fullscreen.
  EXPECT_EQ(HelperCoins::GetRewardByDifficulty(picture.get(), "hard"), 1100);
}

// At height 60 the price is 700 in both economies, but the reward is 300 here against 400 in the
// first.
TEST_F(HelperCoinsTest, TheSecondEconomyHasItsOwnPricesAndAWideDiscount) {
  Remote(R"({"coins2_enabled_type":4})");
  ASSERT_TRUE(AbCoins2::Instance().DiscountShown());
  const auto picture = Picture("p");
  EXPECT_EQ(HelperCoins::GetPrice(*picture, 60), 700);
  EXPECT_EQ(HelperCoins::GetReward(picture.get(), 60), 300);
  EXPECT_EQ(HelperCoins::GetDiscountedPrice(700, AbCoins2::Instance().Discount()), 350);
  EXPECT_EQ(HelperCoins::GetDiscountedPrice(2200, 50), 1100);
  // Half of 333 is 166.5, and the fraction is dropped.
  EXPECT_EQ(HelperCoins::GetDiscountedPrice(333, 50), 166);
  // A remote price near the top of the range must not overflow on the way.
  EXPECT_EQ(HelperCoins::GetDiscountedPrice(2000000000, 50), 1000000000);
}

// An entry holds the price first and the reward second, and the flag picks between them: false for
// the price, true for the reward. 7 is the caller's fallback and appears nowhere in the JSON, so a
// result of 7 proves that the entry was not used.
TEST_F(HelperCoinsTest, LookupsFallBackOnMissingOrBadEntries) {
  // Parsing accepts these entries as they are; their shape is judged only at each lookup.
  const auto config =
      HelperCoins::ParseConfigJson(R"({"easy":[450,-1],"medium":"x","fullscreen":[2.5,3],"3d":[9],"book":[12]})");
  ASSERT_TRUE(config);
  EXPECT_EQ(HelperCoins::GetServerConfig("easy", false, 7, config), 450);
  // The negative reward is refused, although the price in the same entry was just used.
  EXPECT_EQ(HelperCoins::GetServerConfig("easy", true, 7, config), 7);
  EXPECT_EQ(HelperCoins::GetServerConfig("medium", false, 7, config), 7);
  // 2.5 is a number but not a whole one, so it is not rounded.
  EXPECT_EQ(HelperCoins::GetServerConfig("fullscreen", false, 7, config), 7);
  // The entry has a price and no reward.
  EXPECT_EQ(HelperCoins::GetServerConfig("3d", true, 7, config), 7);
  EXPECT_EQ(HelperCoins::GetServerConfig("super_easy", false, 7, config), 7);
}

TEST_F(HelperCoinsTest, ValidationNamesTheFirstBrokenRule) {
  // The common fields without their braces, so that each case can put its own first field before
  // them: is_online for version 0, discount for version 1.
  const std::string valid = R"("balance":5,"book":[1],"3d":[1,1],"easy":[1,1],"medium":[1,1],"fullscreen":[1,1])";
  // Checking stops at the first fault: the case with balance -5 also lacks the picture classes,
  // yet only the balance is named. For prices and rewards the message gives -1 whatever was wrong,
  // so -2, -4 and an absent reward read alike, while the balance is quoted as it stands.
  const struct {
    std::string json;
    int version;
    const char* object;
    const char* message;
  } cases[] = {
      {R"({"is_online":2,)" + valid + "}", 0, "coins_config->is_online", "Must be 0 or 1. Actual value: 2"},
      {R"({"discount":101,)" + valid + "}", 1, "coins_config->discount", "Must be >= 0 and <= 100. Actual value:101"},
      {R"({"is_online":1,"balance":-5,"book":[1]})", 0, "coins_config->balance", "Must be >= 0. Actual value:-5"},
      {R"({"is_online":1,"balance":0,"book":[-2]})", 0, "coins_config->book", "Must be >= 0. Actual value: -1"},
      {R"({"is_online":1,"balance":0,"book":[1],"3d":[1,1],"easy":[450,-1],"medium":[1,1],"fullscreen":[1,1]})", 0,
       "coins_config->easy", "Must be >= 0. Actual value: -1 (isReward=True)"},
      {R"({"is_online":1,"balance":0,"book":[1],"3d":[1,1],"easy":[450],"medium":[1,1],"fullscreen":[1,1]})", 0,
       "coins_config->easy", "Must be >= 0. Actual value: -1 (isReward=True)"},
      {R"({"is_online":1,"balance":0,"book":[1],"3d":[-4,1]})", 0, "coins_config->3d",
       "Must be >= 0. Actual value: -1 (isReward=False)"},
  };
  for (const auto& c : cases) {
    std::optional<std::string> object, message;
    EXPECT_FALSE(HelperCoins::ValidateConfig(ParseJson(c.json), c.version, object, message)) << c.json;
    // An optional left empty is unequal to any text, so this also fails when no object was named.
    EXPECT_EQ(object, c.object) << c.json;
    EXPECT_EQ(message, c.message) << c.json;
  }
  // No "super_easy" is needed; a missing required number throws.
  std::optional<std::string> object, message;
  // On success both outputs stay untouched, and is_online may be 0.
  EXPECT_TRUE(HelperCoins::ValidateConfig(ParseJson(R"({"is_online":0,)" + valid + "}"), 0, object, message));
  EXPECT_FALSE(object);
  // A throw and not a false result, so a caller must be ready for both.
  EXPECT_THROW(HelperCoins::ValidateConfig(ParseJson("{" + valid + "}"), 0, object, message), std::exception);
}

TEST_F(HelperCoinsTest, ARejectedConfigurationIsReplacedWholeAndReportedOnce) {
  const std::string fallback = AbCoins::kDefaultCoinsConfig;
  const std::string bad = R"({"is_online":1,"balance":"x","easy":[1,1]})";
  // In turn: no text, valid JSON that is not an object, text that does not parse, and twice an
  // object whose balance is a string.
  for (const std::string& text : {std::string(), std::string("[1]"), std::string("{oops"), bad, bad}) {
    const auto config = HelperCoins::ParseAndValidateConfig(text, 0, fallback);
    ASSERT_TRUE(config) << text;
    // The whole document is compared, so the usable "easy" entry of the bad text must not survive
    // in the result.
    EXPECT_EQ(*config, ParseJson(fallback)) << text;
  }
  // Five texts leave four entries, since the last repeats the one before it.
  const std::vector<std::string> errors = AnalyticsManager::Instance().GameDataErrorList();
  ASSERT_EQ(errors.size(), 4u) << "the repeated description is reported once";
  EXPECT_THAT(errors[0], HasSubstr("Config json is empty. Default value will be used"));
  EXPECT_THAT(errors[1], HasSubstr("Config is null after parsing. Default value will be used"));
  EXPECT_THAT(errors[2], HasSubstr("Coins config parsing error, default value will be used. Exception: "));
  EXPECT_THAT(errors[3], HasSubstr("Coins config parsing error"));
}

TEST_F(HelperCoinsTest, AnalyticsFieldsCarryPriceRewardAndBalance) {
  Remote(R"({"enable_coins":1})");
  AnalyticsArgs before;
  // The remote switch is already on here; what is still lacking is Initialization.
  HelperCoins::GetCoinsParamComplete(before, *Picture("p"), "medium");
  EXPECT_TRUE(before.Empty()) << "nothing before the economy starts";

  CoinsManager::Instance().Initialization();
  AnalyticsArgs premium;
  HelperCoins::GetCoinsParamComplete(premium, *Picture("p"), "medium");
  // The order is fixed and the values are text. The volume is the full balance of 1000, because
  // reporting a price does not charge it.
  ASSERT_EQ(premium.Entries().size(), 3u);
  EXPECT_EQ(premium.Entries()[0], (AnalyticsArgs::Entry{"coins_get", "400"}));
  EXPECT_EQ(premium.Entries()[1], (AnalyticsArgs::Entry{"coins_spend", "700"}));
  EXPECT_EQ(premium.Entries()[2], (AnalyticsArgs::Entry{"coins_volume", "1000"}));
  AnalyticsArgs free;
  // An easy picture would cost 500, but a free one reports a spend of 0.
  HelperCoins::GetCoinsParamOpenContinueQuit(free, *Picture("f", AccessStatus::Free), ImageOpenType::New, "easy");
  EXPECT_EQ(*free.Find("coins_spend"), "0");
}

}  // namespace
}  // namespace dotloom
