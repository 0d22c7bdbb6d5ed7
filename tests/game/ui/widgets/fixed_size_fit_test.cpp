#include "game/ui/widgets/fixed_size_fit.h"

#include <gmock/gmock.h>

namespace dotloom::FixedSizeFit {
namespace {

// Every character 10 wide and lines 10 high at size 10, so a character is as wide as the size.
constexpr FontMetrics kFont{.nativeSize = 10, .lineHeight = 10};

TEST(FixedSizeFitTest, MeasuresWordsOverTheLaidOutCharacters) {
  const std::vector<float> widths = {1, 2, 3, 4, 5, 6, 7};
  const MeasuredWords two = Measure(U"ab cd  e", widths);
  EXPECT_THAT(two.words, testing::ElementsAre(3, 9, 0, 0)) << "the characters past the layout add nothing";
  EXPECT_EQ(two.space, 3);
  const MeasuredWords one = Measure(U"abc", widths);
  EXPECT_THAT(one.words, testing::ElementsAre(6));
  EXPECT_EQ(one.space, 0);
}

TEST(FixedSizeFitTest, ChoosesTheLargestSizeAtWhichTheWordsWrapIntoTheBox) {
  const MeasuredWords fourWords = Measure(U"aaaa bbbb cccc dddd", std::vector<float>(19, 10));
  struct Case {
    Vec2 box;
    int min, max, size;
  };
  const Case cases[] = {{{1000, 1000}, 16, 16, 16},  // The default range.
                        {{1000, 1000}, 8, 40, 40},
                        {{100, 1000}, 8, 40, 19},  // A word of 4s and its space s a line: 5s must stay below 100.
                        {{220, 1000}, 8, 40, 40},  // 200 at 40, one word a line.
                        {{1000, 30}, 8, 40, 29},   // One line: its rounded-up height must stay below the box.
                        {{30, 1000}, 8, 40, 8},    // No word fits even at the smallest size.
                        {{300, 0.5f}, 1, 4, 1}};   // Lower than any line.
  for (const auto& [box, min, max, size] : cases) {
    EXPECT_EQ(LargestFittingSize(fourWords, kFont, box, min, max), size) << box.x << " x " << box.y;
  }
}

}  // namespace
}  // namespace dotloom::FixedSizeFit
