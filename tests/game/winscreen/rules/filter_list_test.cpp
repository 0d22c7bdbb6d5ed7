/*
 * Checks the rules behind the filter list on tiny made-up textures and rectangles. ReorderFilters
 * and FilterForId have to agree: an id counts places in the reordered list, not in the authored
 * one. The other tests cover a thumbnail's pixels, its size and darkness, and the bounds of a
 * crop.
 */
#include "game/winscreen/rules/filter_list.h"

#include <gmock/gmock.h>

#include "engine/render/texture.h"

namespace dotloom {
namespace {

// The names t0, t1 and so on record the authored position, so a test can still read it after a
// reorder.
std::vector<std::shared_ptr<Texture>> Filters(int count) {
  std::vector<std::shared_ptr<Texture>> filters;
  for (int i = 0; i < count; ++i) {
    filters.push_back(Texture::Create(1, 1));
    filters.back()->SetName("t" + std::to_string(i));
  }
  return filters;
}

TEST(FilterListTest, TheSecondFilterIsOfferedAndStoredLast) {
  const auto authored = Filters(5);
  std::vector<std::string> offered;
  std::vector<int> positions;
  for (const FilterInfo& info : ReorderFilters(authored)) {
    offered.push_back(info.Texture->Name());
    positions.push_back(info.FilterIndex);
  }
  // The second entry goes to the end, while FilterIndex keeps its authored position, 1.
  EXPECT_THAT(offered, testing::ElementsAre("t0", "t2", "t3", "t4", "t1"));
  EXPECT_THAT(positions, testing::ElementsAre(0, 2, 3, 4, 1));
  // Id 4 is the last place offered, which holds t1; id 1 is the second place, which holds t2.
  EXPECT_EQ(FilterForId(authored, 4), authored[1]);
  EXPECT_EQ(FilterForId(authored, 1), authored[2]);
}

TEST(FilterListTest, APlainEntryAndAnIdOutsideTheListDrawNoFilter) {
  auto authored = Filters(3);
  authored[0] = nullptr;
  // Id 0 is in the list but its entry is null; -1, 3 and 1000 fall outside its three entries.
  for (const int id : {0, -1, 3, 1000}) EXPECT_EQ(FilterForId(authored, id), nullptr) << id;
}

TEST(FilterListTest, AThumbnailDrawsInkWhereTheFilterIsClear) {
  Texture filter(2, 1);
  filter.SetPixel(0, 0, Color(0.2f, 0.9f, 0.1f, 0.3f).ToBytes());
  filter.SetPixel(1, 0, Color(0, 0, 0, 1).ToBytes());
  const auto thumbnail = MakeFilterThumbnail(filter);
  const Color32 ink = thumbnail->GetPixel(0, 0);
  // The filter's own colour is dropped: the ink is fixed and its alpha is the inverse of the
  // filter's, 1 - 0.3 = 0.7.
  const Color32 expected = Color(0.49f, 0.51f, 0.59f, 0.7f).ToBytes();
  // One step of tolerance allows for rounding to bytes.
  for (const auto channel : {&Color32::r, &Color32::g, &Color32::b, &Color32::a}) {
    EXPECT_NEAR(ink.*channel, expected.*channel, 1);
  }
  EXPECT_EQ(thumbnail->GetPixel(1, 0).a, 0);
}

TEST(FilterListTest, ThumbnailsShrinkAndDarkenAwayFromTheCentre) {
  const struct {
    // The scale is capped at the maximum and divided by it: 0.5 of 1 gives 150 * 0.5 = 75 and
    // darkness 0.5, while 3 of 2 counts as full size.
    float scale, maxScale, side, dark;
  } kCases[] = {{1, 1, 150, 0}, {0.5f, 1, 75, 0.5f}, {3, 2, 150, 0}, {0, 1, 0, 1}};
  for (const auto& c : kCases) {
    const ThumbnailLook look = ThumbnailLookFor(c.scale, c.maxScale);
    EXPECT_FLOAT_EQ(look.Side, c.side) << c.scale;
    EXPECT_FLOAT_EQ(look.DarkAlpha, c.dark) << c.scale;
  }
}

TEST(FilterListTest, ACropIsMovedBackInsideThePictureKeepingItsSize) {
  // The picture spans 0 to 1. A crop from 0.7 with width 0.5 would end at 1.2, so it moves back to
  // 0.5.
  const struct {
    Rect crop, inside;
  } kCases[] = {{{-0.2f, 0.1f, 0.5f, 0.5f}, {0, 0.1f, 0.5f, 0.5f}},
                {{0.7f, 0.8f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}},
                {{0.25f, 0.25f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.5f, 0.5f}}};
  for (const auto& c : kCases) {
    const Rect moved = KeepCropInside(c.crop);
    EXPECT_FLOAT_EQ(moved.x, c.inside.x);
    EXPECT_FLOAT_EQ(moved.y, c.inside.y);
    EXPECT_FLOAT_EQ(moved.width, c.inside.width);
  }
}

}  // namespace
}  // namespace dotloom
