/*
 * Checks how many saves open a segment and what height a pack block reports when folded. The saves
 * count is the global PolyViewSavesCount, so each case sets it before the block's Init and the
 * cell's lock check, and the fixture clears it afterwards.
 */
#include "game/menu/banners/poly_tab.h"

#include "support/world_fixture.h"

namespace dotloom {
namespace {

class PolyTabTest : public WorldTest {
 protected:
  ~PolyTabTest() override { PolyViewSavesCount = 0; }
};

TEST_F(PolyTabTest, ASegmentOpensAtTenSavesForEachOfItsNumberAndShowsItsProgress) {
  const Handle<Node> block = Build(R"(
    <Node size="1000 800">
      <PolyViewPackBlock titleBlock="#header" progressText="#header/progress" childsBlock="#cells" grid="#cells"/>
      <Node name="header" size="1000 140"><Node name="progress" size="200 60"><Text/></Node></Node>
      <Node name="cells" size="1000 600"/>
      <Node name="cell" size="300"><PolyViewElement/></Node>
    </Node>)");
  StepFrames();
  const Handle<PolyViewPackBlock> pack = block->GetComponent<PolyViewPackBlock>();
  const Handle<PolyViewElement> cell = block->Find("cell")->GetComponent<PolyViewElement>();
  struct Case {
    int segment, saves;
    const char* progress;
    bool blocked;
  };
  // The threshold is ten times the segment: segment 2 needs 20, so 19 stays blocked, 20 opens, and
  // 31 opens too but shows as 20/20. Segment 0 needs nothing and hides its header.
  for (const Case& c : {Case{0, 0, "0/0", false}, Case{1, 0, "0/10", true}, Case{2, 7, "7/20", true},
                        Case{2, 19, "19/20", true}, Case{2, 20, "20/20", false}, Case{2, 31, "20/20", false}}) {
    PolyViewSavesCount = c.saves;
    pack->Init(c.segment, {}, nullptr, nullptr, nullptr);
    EXPECT_EQ(pack->ProgressText(), c.progress) << c.segment << " " << c.saves;
    EXPECT_EQ(block->Find("header")->IsActiveSelf(), c.segment != 0);
    cell->SetSegment(c.segment);
    EXPECT_EQ(cell->CheckSegmentLockStatus(), c.blocked) << c.segment << " " << c.saves;
  }
}

TEST_F(PolyTabTest, FoldingTakesTheGridOutOfTheBlocksSizeAndSaysSo) {
  const Handle<Node> block = Build(R"(
    <Node size="1000 800">
      <PolyViewPackBlock titleBlock="#header" childsBlock="#cells" grid="#cells"/>
      <Node name="header" size="1000 140"/>
      <Node name="cells" size="1000 600"/>
    </Node>)");
  StepFrames();
  const Handle<PolyViewPackBlock> pack = block->GetComponent<PolyViewPackBlock>();
  int changes = 0;
  pack->OnSizeChanged.Add(Owner::Forever(), [&] { ++changes; });
  pack->ChangeFoldState(PolyViewPackBlock::FoldState::Folded);
  // Folded, only the header's 140 counts; unfolded, the grid's 600 joins it for 740, not the
  // node's own 800.
  EXPECT_FLOAT_EQ(pack->Size(), 140);
  pack->Click();
  EXPECT_EQ(pack->State, PolyViewPackBlock::FoldState::Unfolded);
  EXPECT_FLOAT_EQ(pack->Size(), 740);
  // One call from ChangeFoldState and one from Click.
  EXPECT_EQ(changes, 2);
  // The handler captures the local counter by reference, so it must be gone before the test
  // returns.
  pack->OnSizeChanged.RemoveAll(Owner::Forever());
}

}  // namespace
}  // namespace dotloom
