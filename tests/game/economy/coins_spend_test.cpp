// What a purchase with coins reports: a book at once, with the balance before the charge; a picture once its file
// has come, with its difficulty and the balance at that moment.
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "engine/assets/preferences.h"
#include "game/catalogue/content_server_fixture.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/economy/coins_manager.h"

namespace dotloom {
namespace {

class CoinsSpendTest : public ContentServerTest {
 protected:
  CoinsSpendTest() {
    Preferences::Open(folder.Path() / "prefs.json");
    CoinsManager::Instance().ResetForTest();
    CoinsManager::Instance().Initialization();
  }
  ~CoinsSpendTest() override {
    CoinsManager::Instance().ResetForTest();
    Preferences::Close();
  }

  // The parameters of every "coins_spend" sent so far; the values go out as text.
  std::vector<Json> Spends() const {
    std::vector<Json> spends;
    for (const auto& event : sentAnalytics.events) {
      if (event.name == "coins_spend" && event.json) spends.push_back(Json::parse(*event.json));
    }
    return spends;
  }
};

TEST_F(CoinsSpendTest, APictureReportsTheBalanceLeftWhenItsFileComesAndABookTheBalanceBeforeTheCharge) {
  const int start = CoinsManager::Instance().GetCoins().Value();
  bad.Put("/images/20260101_dog.png", PngOf(16, 16));
  const auto picture = Picture("20260101_dog");
  ASSERT_TRUE(CoinsManager::Instance().SetWasteOfCoinsPrice(picture, 300));
  ASSERT_TRUE(StepUntil([&] { return !Spends().empty(); }));
  Json spend = Spends().back();
  EXPECT_EQ(spend["type"], "picture");
  EXPECT_EQ(spend["coins_spend"], "300");
  EXPECT_EQ(spend["coins_volume"], std::to_string(start - 300)) << "the file came after the charge";
  EXPECT_EQ(spend["difficulty"], "super-easy");

  const auto book = Picture("20260102_cat", R"("type":"book")");
  ASSERT_EQ(book->ImageType(), ImageType::Book);
  ASSERT_TRUE(CoinsManager::Instance().SetWasteOfCoinsPrice(book, 200));
  ASSERT_EQ(Spends().size(), 2u);
  spend = Spends().back();
  EXPECT_EQ(spend["type"], "book");
  EXPECT_EQ(spend["coins_volume"], std::to_string(start - 300)) << "the balance before this charge";
  EXPECT_EQ(CoinsManager::Instance().GetCoins().Value(), start - 500);
}

}  // namespace
}  // namespace dotloom
