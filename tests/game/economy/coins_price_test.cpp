// The price chip beside a locked picture: one price or a struck-out old one beside it, on one line in every cell
// that carries it.
#include "game/economy/coins_price.h"

#include <gtest/gtest.h>

#include "engine/scene/templates.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/ui/localization/localization_manager.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

class CoinsPriceTest : public WorldTest {};

TEST_F(CoinsPriceTest, APlainPriceHidesTheOldOneAgain) {
  const Handle<Node> chip = Build(R"(<Node><CoinsPrice priceText="#now" oldPriceText="#old"/>
      <Node name="now"><Text/></Node><Node name="old" active="false"><Text/></Node></Node>)");
  const Handle<CoinsPrice> price = chip->GetComponent<CoinsPrice>();
  price->SetPriceWithDiscount(350, 700);
  EXPECT_EQ(chip->Find("now")->GetComponent<Text>()->GetText(), "350");
  EXPECT_EQ(chip->Find("old")->GetComponent<Text>()->GetText(), "700");
  EXPECT_TRUE(chip->Find("old")->IsActiveSelf());
  price->SetPrice(2200);
  EXPECT_EQ(chip->Find("now")->GetComponent<Text>()->GetText(), "2,200");
  EXPECT_FALSE(chip->Find("old")->IsActiveSelf());
}

// The dearest built-in prices, a fullscreen picture's and a book's, fit the chips of the library's and the win
// screen's cells.
TEST_F(CoinsPriceTest, TheDearestPricesFitTheCellsChipsOnOneLine) {
  const Handle<Node> canvas = Build(R"(<Node><Canvas/></Node>)");
  for (const char* cell : {"menu/cell_body", "winscreen/next_cell"}) {
    const Handle<Node> node = Template::Load(cell).Instantiate(canvas);
    const Handle<Node> chip = node->Find("price");
    ASSERT_TRUE(chip) << cell;
    chip->SetActive(true);
    const Handle<Text> amount = chip->Find("amount")->GetComponent<Text>();
    for (const int value : {2200, 4000}) {
      if (const Handle<CoinsPrice> price = chip->GetComponent<CoinsPrice>()) {
        price->SetPrice(value);
      } else {
        amount->SetText(LocalizationManager::LocalizationNumber(std::to_string(value)));
      }
      StepFrames();
      EXPECT_LE(amount->PreferredWidth(), amount->GetNode()->Size().x) << cell << ": " << amount->GetText();
    }
    node->DestroyNow();
  }
}

}  // namespace
}  // namespace dotloom
