/*
 * Clicks a daily month block and rebuilds it to check that its fold is stored and read back.
 * `Init` names the block and settles its start state from the stored names; after that a click
 * flips the state, announces the new size and updates the stored list.
 */
#include "game/menu/tabs/view_pack_block.h"

#include <gmock/gmock.h>

#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr char kMarch[] = "03/01/2024 00:00:00";

class PackBlockTest : public DataFolderTest {
 protected:
  // A month block of the daily page, as the page makes it.
  static Handle<DailyViewMonthBlock> MonthBlock() {
    const Handle<Node> canvas =
        Build(R"(<Node><Canvas/><Include template="menu/month_block" size="1080 120" active="true"/></Node>)");
    StepFrames();
    return canvas->Child(0)->GetComponent<DailyViewMonthBlock>();
  }
};

TEST_F(PackBlockTest, AFoldedMonthStaysFoldedAfterARestart) {
  Handle<DailyViewMonthBlock> block = MonthBlock();
  int resized = 0;
  block->OnSizeChanged.Add(Owner::Forever(), [&] { ++resized; });
  // Before its start state is set a click changes nothing.
  block->Click();
  EXPECT_EQ(block->State, PackFoldState::Undefined);
  EXPECT_EQ(resized, 0);

  block->Init(kMarch, {}, nullptr, {});
  EXPECT_EQ(block->State, PackFoldState::Unfolded);
  const float unfolded = block->Size();
  // Cleared so that the one event expected below belongs to the click, whatever `Init` raised.
  resized = 0;
  block->Click();
  EXPECT_EQ(block->State, PackFoldState::Folded);
  EXPECT_EQ(resized, 1);
  EXPECT_LT(block->Size(), unfolded);
  EXPECT_THAT(AppData::DailyFoldedBlocks.Get(), ElementsAre(kMarch));

  // Without this the new block could find the fold in memory, and the test would prove nothing
  // about saving.
  ForgetCachedValues();
  block = MonthBlock();
  block->Init(kMarch, {}, nullptr, {});
  EXPECT_EQ(block->State, PackFoldState::Folded);
  block->Click();
  EXPECT_THAT(AppData::DailyFoldedBlocks.Get(), IsEmpty());
}

}  // namespace
}  // namespace dotloom
