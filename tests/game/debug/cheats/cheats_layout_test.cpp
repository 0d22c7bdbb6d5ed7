/*
 * Checks the arithmetic that lays out the cheat controls and tabs, with plain numbers and no
 * scene. SplitElementsByRows yields rows of element indices, which BuildRows turns into sizes and
 * positions.
 */
#include "game/debug/cheats/cheats_layout.h"

#include <gmock/gmock.h>

namespace dotloom {
namespace {

using namespace CheatsLayout;
using testing::ElementsAre;

constexpr float kRow = 1000;
Element Control(float width) { return {width, 100, false}; }
const Element kBreak{0, 0, true};

TEST(CheatsLayoutTest, ControlsFlowIntoRowsThatTheyFill) {
  struct Case {
    std::vector<Element> elements;
    std::vector<std::vector<size_t>> rows;
    std::vector<float> widths;
  };
  // 600 + 500 overflows 1000, so each control gets a row and fills it; 300 + 200 fits and is
  // stretched by 1000/500 to 600 and 400. Breaks keep a placement of width 0 but make no empty
  // row, and a control of 1500 is cut to 1000.
  const Case cases[] = {
      {{Control(600), Control(500)}, {{0}, {1}}, {1000, 1000}},
      {{Control(300), Control(200)}, {{0, 1}}, {600, 400}},
      {{kBreak, Control(300)}, {{1}}, {0, 1000}},
      {{Control(300), kBreak, kBreak, Control(300)}, {{0}, {3}}, {1000, 0, 0, 1000}},
      {{Control(1500), Control(200)}, {{0}, {1}}, {1000, 1000}},
  };
  for (const Case& c : cases) {
    const auto rows = SplitElementsByRows(c.elements, kRow);
    EXPECT_EQ(rows, c.rows);
    const Rows built = BuildRows(c.elements, rows, kRow);
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_FLOAT_EQ(built.placements[i].width, c.widths[i]) << i;
  }
  const std::vector<Element> pair = {Control(300), Control(200)};
  const Rows built = BuildRows(pair, SplitElementsByRows(pair, kRow), kRow);
  // x runs from the row's centre: the first control starts at -500 and the second at -500 + 600.
  EXPECT_FLOAT_EQ(built.placements[0].position.x, -500);
  EXPECT_FLOAT_EQ(built.placements[1].position.x, 100);
  EXPECT_FLOAT_EQ(built.contentHeight, 100);
  EXPECT_FLOAT_EQ(built.placements[1].position.y, 50);
}

TEST(CheatsLayoutTest, TabsShareTheStripByTheirNames) {
  const std::vector<std::string> names = {"a", "bb", "ccc"};
  const Tabs tabs = RecalcTabsLayout(names, 600);
  // Six characters at 30 make 180; the strip of 600 then stretches 30, 60 and 90 to 100, 200 and
  // 300.
  EXPECT_FLOAT_EQ(tabs.total, 180);
  EXPECT_THAT(tabs.widths, ElementsAre(100, 200, 300));
  EXPECT_FLOAT_EQ(CalcTextWidth("é🙂"), 90);  // One unit, then two.
}

}  // namespace
}  // namespace dotloom
