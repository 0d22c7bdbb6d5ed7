/*
 * Checks the insertion-ordered map and the random source. The random tests either replace the
 * source of bits with a constant, to reach the ends of a range, or seed it and compare repeated
 * draws. Source and seed are shared by the whole program, so a test has to set the state it relies
 * on.
 */
#include <gmock/gmock.h>

#include <climits>

#include "base/guid.h"
#include "base/ordered_map.h"
#include "base/random.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::Pair;

TEST(OrderedMap, KeepsFirstInsertionOrderAndCopiesAreIndependent) {
  OrderedMap<std::string, int> map{{"z", 1}, {"m", 2}, {"a", 3}};
  const auto copy = map;
  // Assigning to a present key keeps its place, while m, erased and added again, moves to the end.
  map.insert_or_assign("z", 4);
  map.erase("m");
  map["m"] = 5;
  EXPECT_THAT(map, ElementsAre(Pair("z", 4), Pair("a", 3), Pair("m", 5)));
  EXPECT_EQ(copy.at("z"), 1);
  EXPECT_THROW(copy.at("q"), std::out_of_range);
}

TEST(Random, RangesLeaveOutTheirEnd) {
  Random::SetSource([] { return UINT64_MAX; });
  // The width of this range does not fit in an int, and the largest draw must still stay below the
  // end.
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_LT(Random::Value(), 1);
  Random::SetSource([] { return 0; });
  std::vector list{1, 2, 3, 4};
  Random::Shuffle(list);
  // With zero draws, swapping the last, third and second places with the first in turn gives 4 2 3
  // 1, then 3 2 4 1, then 2 3 4 1.
  EXPECT_THAT(list, ElementsAre(2, 3, 4, 1));
  // Drops the constant source so that later tests do not draw from it.
  Random::SetSource({});
}

TEST(Random, ASeedRepeatsDrawsButNotGuids) {
  Random::Seed(7);
  const auto [bits, guid] = std::pair(Random::Bits(), NewGuid());
  Random::Seed(7);
  EXPECT_EQ(Random::Bits(), bits);
  EXPECT_NE(NewGuid(), guid);
  EXPECT_THAT(guid, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST(Random, AStreamDrawsApartFromTheSharedSequenceAndRepeatsAfterASeed) {
  const auto draws = [](Random::Stream stream) {
    std::vector<int> drawn;
    for (int i = 0; i < 8; ++i) drawn.push_back(stream.Range(0, 1000));
    return drawn;
  };
  Random::Seed(7);
  const uint64_t shared = Random::Bits();
  Random::Seed(7);
  const std::vector<int> first = draws(Random::Stream("a"));
  // Creating a stream and drawing from it must not use up shared draws.
  EXPECT_EQ(Random::Bits(), shared) << "the shared sequence is where it was";
  Random::Seed(7);
  EXPECT_EQ(draws(Random::Stream("a")), first);
  EXPECT_NE(draws(Random::Stream("a")), first) << "a second stream of the name draws apart";
  Random::Seed(7);
  EXPECT_NE(draws(Random::Stream("b")), first);
}

}  // namespace
}  // namespace dotloom
