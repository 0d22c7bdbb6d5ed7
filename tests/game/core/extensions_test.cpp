/*
 * Checks small helpers for callbacks, shuffling, colours, dates, nodes and JSON, each by its
 * result on a few hand-made values. The tests do not build on one another, but the random source
 * and the original culture are shared by the whole process, so the tests that replace them put
 * them back at their end.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "game/core/extensions/color_extensions.h"
#include "game/core/extensions/date_time_extensions.h"
#include "game/core/extensions/json_converter.h"
#include "game/core/extensions/my_comparer.h"
#include "game/core/extensions/node_extensions.h"
#include "game/core/extensions/system_extends.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

using namespace DateTimeExtensions;
using namespace ColorsExtensions;
using namespace RectTransformExtensions;
using GameObjectExtensions::GetGameObjectPath;
using SystemExtends::SafeInvoke;
using testing::ElementsAre;
using TransformExtensions::TransformTo;
using Extensions = DataFolderTest;

DateTime March(int day) { return DateTime(2024, 3, day); }

TEST_F(Extensions, ACallbackMayClearItself) {
  std::string heard;
  // The callback clears the very object it was called from and then reads its captured text.
  // SafeInvoke therefore has to keep the callable alive for the length of the call. The second
  // call finds an empty callback and does nothing, which leaves two letters.
  Action<int> callback = [&, text = std::string(40, 'x')](int count) {
    callback = nullptr;
    heard += text.substr(0, count);
  };
  SafeInvoke(callback, 2);
  SafeInvoke(callback, 3);
  EXPECT_EQ(heard, "xx");
}

TEST_F(Extensions, AShuffleOfFewerThanTwoItemsDrawsNothing) {
  int draws = 0;
  // The source counts its own calls: a shuffle of n items draws n - 1 times, so three items take
  // two draws.
  Random::SetSource([&] { return ++draws; });
  std::vector<int> none, one{1}, three{1, 2, 3};
  SystemExtends::Shuffle(none);
  SystemExtends::Shuffle(one);
  EXPECT_EQ(draws, 0);
  SystemExtends::Shuffle(three);
  EXPECT_EQ(draws, 2);
  EXPECT_THAT(three, testing::UnorderedElementsAre(1, 2, 3));
  // The source refers to a local variable, so it must be taken out before this test returns.
  Random::SetSource(nullptr);
}

TEST_F(Extensions, AComparerIsMadeOnlyFromAFunction) {
  std::vector<int> numbers{3, 1, 2};
  // A negative result puts x first: for 3 and 1, y - x is -2, so 3 precedes 1 and the order is
  // descending.
  std::ranges::sort(numbers, MyComparer::Comparer::Create<int>([](int x, int y) { return y - x; }));
  EXPECT_THAT(numbers, ElementsAre(3, 2, 1));
  EXPECT_THROW(MyComparer::Comparer::Create<int>(nullptr), std::invalid_argument);
}

TEST_F(Extensions, AlphaTellsFloatColoursApartButNotByteColours) {
  std::vector<Color32> bytes{{255, 0, 0, 255}, {255, 0, 0, 0}, {0, 0, 255, 255}};
  EXPECT_THAT(DistinctNonAlloc(bytes), ElementsAre(Color32{255, 0, 0, 255}, Color32{0, 0, 255, 255}));
  // The answer is 1 and not 2 because DistinctNonAlloc shortened the list itself: the second red
  // is gone and blue has moved up. The differing alpha of 7 does not matter.
  EXPECT_EQ(IndexOfNonAlloc(bytes, {0, 0, 255, 7}), 1);
  EXPECT_EQ(IndexOfNonAlloc(bytes, {}), -1);
  // A difference of 1e-6 in green counts as the same colour, while a different alpha keeps the
  // last entry apart.
  std::vector<Color> floats{{1, 0, 0}, {1, 1e-6f, 0}, {1, 0, 0, 0}};
  EXPECT_THAT(DistinctNonAlloc(floats), ElementsAre(Color(1, 0, 0), Color(1, 0, 0, 0)));
  // Unlike the two list helpers above, this comparer does count alpha, so only the exact repeat is
  // merged.
  const std::unordered_set<Color32, Color32EqualityComparer, Color32EqualityComparer> hashed{
      {255, 0, 0, 255}, {255, 0, 0, 0}, {255, 0, 0, 255}};
  EXPECT_EQ(hashed.size(), 2);
}

TEST_F(Extensions, CalendarHelpersFollowTheLocaleAndFindRunsOfDays) {
  const DateTime monday = March(4);
  // The result is the first day of the following week. With weeks from Sunday, 4 March lies in 3
  // to 9 March and gives the 10th; with German weeks from Monday it gives the 11th.
  EXPECT_EQ(GetWeekOfMonth(monday), March(10));
  Application::Configure({.locale = "de-DE"});
  EXPECT_EQ(GetWeekOfMonth(monday), March(11));
  // A culture set here takes precedence over the configured German locale until it is reset.
  OriginalCultureInfo() = "en-US";
  EXPECT_EQ(GetWeekOfMonth(monday), March(10));
  OriginalCultureInfo().reset();
  EXPECT_EQ(DayOfWeekExtensions::Next(DayOfWeek::Saturday), DayOfWeek::Sunday);
  // A gap of more than one day ends a run, and a day without a neighbour, such as 5 March, is left
  // out.
  EXPECT_THAT(
      GetOrderedPeriodsWithDifferenceInDay(std::array{March(1), March(2), March(3), March(5), March(7), March(8)}),
      ElementsAre(ElementsAre(March(1), March(2), March(3)), ElementsAre(March(7), March(8))));
  // Days are ignored, so bounds of the 20th and the 10th still enclose the 15th of the same month.
  // The year does count, as the next check shows.
  EXPECT_TRUE(IsMonthBetweenMonths(March(15), March(20), March(10)));
  EXPECT_FALSE(IsMonthBetweenMonths(March(15), DateTime(2023, 1, 1), DateTime(2023, 12, 1)));
}

TEST_F(Extensions, NodeShorthandsChangeOneEdgeAndMapBetweenSpaces) {
  const Handle<Node> parent = Node::Create("Parent"), child = Node::Create("Child", parent),
                     other = Node::Create("Other");
  parent->SetSizeDelta({100, 100});
  parent->SetLocalScale(Vec3(2));
  child->SetAnchors({0, 0}, {1, 1});
  child->SetPivot({0, 1});
  SetLeft(*child, 30);
  SetRight(*child, 10);
  SetTop(*child, 20);
  // The child stretches over a parent of 100 by 100, so the insets leave 100 - 30 - 10 = 60 by 100
  // - 20 = 80.
  EXPECT_EQ(child->Size(), Vec2(60, 80));
  // In the parent's space the child spans -20 to 40 across and -50 to 30 up, with its centre at
  // (10, -10). The parent's scale of 2 doubles that.
  EXPECT_EQ(GetCenterPos(*child), Vec3(20, -20, 0));
  SetLocalX(*other, 5);
  // The child's pivot is its top left corner, (-20, 30) in the parent. One unit to the right is
  // (-19, 30), scaled to (-38, 60), and the other node's offset of 5 leaves -43.
  EXPECT_EQ(TransformTo(*child, *other) * Vec4(1, 0, 0, 1), Vec4(-43, 60, 0, 1));
  EXPECT_EQ(GetGameObjectPath(*child), "/Parent/Child");
}

TEST_F(Extensions, JsonOfTheWrongShapeIsAJsonError) {
  using namespace JsonConverterWrapper;
  EXPECT_THAT(DeserializeObject<std::vector<int>>(SerializeObject(std::vector{1, 2}, true)), ElementsAre(1, 2));
  EXPECT_THROW(DeserializeObject<std::vector<int>>(R"(["a"])"), JsonError);
}

}  // namespace
}  // namespace dotloom
