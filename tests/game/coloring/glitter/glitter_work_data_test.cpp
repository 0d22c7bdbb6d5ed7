/*
 * Checks that a glitter mask written by one object is read back unchanged by a second one built on
 * the same path, and that unusable or absent files leave an object without a mask instead of
 * throwing.
 */
#include "game/coloring/glitter/glitter_work_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/texture.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

TEST(GlitterWorkDataTest, MaskSurvivesTheFileBitForBit) {
  TempFolder folder;
  const std::string path = (folder.Path() / "w.dat.glitter").string();
  GlitterWorkData written(path, GlitterWorkData::kMaskType);
  EXPECT_THROW(written.GetMaskTexture(), std::logic_error);
  EXPECT_THROW(written.InitMaskIfNeed(0, 3), std::invalid_argument);
  written.InitMaskIfNeed(7, 5);  // 35 cells: two packed integers, the last bit in the second.
  written.Set(0, 0, true);
  written.Set(6, 4, true);
  // Counted row by row this is cell 2 * 7 + 3 = 17, in the first integer, while (6, 4) is cell 34,
  // in the second.
  written.Set(3, 2, true);
  written.Save();

  const GlitterWorkData read(path);
  EXPECT_EQ(read.MaskSize(), Vec2i(7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(read.Get(x, y), written.Get(x, y)) << x << "," << y;
  const auto texture = read.GetMaskTexture();
  EXPECT_EQ(texture->GetPixel(3, 2), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(texture->GetPixel(4, 2), (Color32{0, 0, 0, 255}));
}

TEST(GlitterWorkDataTest, AShortMaskIsRejectedAndAMissingFileIsNoError) {
  TempFolder folder;
  const std::string path = (folder.Path() / "w.dat.glitter").string();
  const GlitterWorkData missing(path);
  EXPECT_EQ(missing.Type(), 0);
  // A 10 x 10 mask has 100 cells and needs four 32-bit integers; two hold only 64.
  std::ofstream(path) << R"({"type": 4, "mask_width": 10, "mask_height": 10, "mask": [1, 2]})";
  const GlitterWorkData broken(path);
  EXPECT_EQ(broken.Type(), 4);  // As far as it got.
  EXPECT_FALSE(broken.HasMask());
}

}  // namespace
}  // namespace dotloom
