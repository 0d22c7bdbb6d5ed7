/*
 * Checks how a share between 0 and 1 becomes a saved work, first on plain bitmaps and flag
 * vectors, then through the store. The plain tests use inputs of known size, so the expected
 * numbers can be worked out by hand. The store tests run the generator and read back what it left:
 * rows, step logs, previews and progress flags. A share of 0 gives a started work and a share of 1
 * a completed one.
 */
#include "game/saves/saves_generator.h"

#include <gmock/gmock.h>

#include "engine/render/texture.h"
#include "game/saves/recovery_fixture.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

constexpr Color32 kInk{200, 30, 60, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// 10 x 10: the first 30 cells from the bottom row up are white, the other 70 carry ink.
Bitmap Picture() {
  Bitmap bitmap = Bitmap::Filled(10, 10, kInk);
  // Pixels lie row by row, so indexes 0 to 29 are the rows y = 0 to 2.
  for (int i = 0; i < 30; ++i) bitmap.pixels[i] = kWhite;
  return bitmap;
}

size_t Clear(const Bitmap& bitmap) { return std::ranges::count(bitmap.pixels, Color32{}); }

// Of the 70 colour cells a share of 0.5 leaves 35 clear and turns 35 into steps. Both ends have no
// steps: at 0 nothing is coloured, and at 1 everything is, yet the step list stays empty.
TEST(SavesGeneratorTest, AShareLeavesTheFirstColourCellsInScanOrderUncolouredAndStepsTheRest) {
  const struct {
    float percent;
    size_t clear;
    size_t steps;
  } cases[] = {{0, 70, 0}, {0.5f, 35, 35}, {1, 0, 0}};
  for (const auto& [percent, clear, steps] : cases) {
    const auto rebuilt = SavesGenerator::Uncolour(Picture(), percent);
    EXPECT_EQ(Clear(rebuilt.preview), clear) << percent;
    EXPECT_EQ(rebuilt.steps.size(), steps) << percent;
    EXPECT_EQ(std::ranges::count(rebuilt.preview.pixels, kWhite), 30) << "blank cells keep their white";
  }
  const auto half = SavesGenerator::Uncolour(Picture(), 0.5f);
  // Colour begins at index 30, so the 35th colour cell is index 64, x = 4 and y = 6 in rows of
  // ten. The last one, index 99, is (9, 9).
  EXPECT_EQ(half.preview.At(4, 6), Color32{}) << "the 35th colour cell is still clear";
  ASSERT_EQ(half.steps.front().Vectors.size(), 1u);
  EXPECT_EQ(half.steps.front().Vectors[0], ShortVector2(5, 6)) << "the 36th is the first step, as (x, y)";
  EXPECT_EQ(half.steps.back().Vectors[0], ShortVector2(9, 9));
}

// The first argument sets the length and the second limits how many flags can be true: at a share
// of 1, flags 0 to 499 are set and 500 to 999 are not.
TEST(SavesGeneratorTest, A3DWorkSetsTheFirstVisibleShareOfItsGrid) {
  EXPECT_EQ(std::ranges::count(SavesGenerator::Progress3D(1000, 500, 0), true), 0);
  const auto full = SavesGenerator::Progress3D(1000, 500, 1);
  EXPECT_EQ(full.size(), 1000u);
  EXPECT_EQ(std::ranges::count(full, true), 500);
  EXPECT_TRUE(full[499] && !full[500]);
}

// GoogleTest wants one fixture class per suite, so the tests that need the store have a suite
// apart from the plain ones above.
class SavesGeneratorStoreTest : public RecoveryTest {};

TEST_F(SavesGeneratorStoreTest, AHalfColouredWorkReplaysItsStepsAndHasItsLogClosed) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = Id("half");
  SavesGenerator::GenerateSave2D(picture, Texture::FromBitmap(Picture()), 0.5f, std::nullopt, false);
  const auto row = store->GetSavedWorkInfoById(Id("half"))->front();
  EXPECT_FALSE(row->Completed);
  EXPECT_FALSE(row->IsEmptyProgress);
  const std::string log = SavedWorksList::GetPathToSave(row->Id) + ".his";
  // One line for each step: 70 * 0.5 = 35.
  EXPECT_EQ(History::ReadLines(log).size(), 35u);
  std::filesystem::remove(log);  // Only a closed log can go while the game runs on.
  EXPECT_FALSE(std::filesystem::exists(log));

  // The half coloured work is still in the store, and generating the same picture at a share of 1
  // must nevertheless give a completed one.
  SavesGenerator::GenerateSave2D(picture, Texture::FromBitmap(Picture()), 1, std::nullopt, false);
  EXPECT_TRUE(store->CheckAnySaveCompleted(Id("half")));
}

TEST_F(SavesGeneratorStoreTest, AListWhosePicturesAllHaveWorksFetchesNothing) {
  Publish({"a", "b"});
  Start("a");
  Start("b");
  int reports = 0;
  const bool skipped =
      StepToResult(SavesGenerator::GenerateFor_7_1_1(0,
                                                     {{DataManager::Instance().GetImageInfo(Id("a")), DateTime()},
                                                      {DataManager::Instance().GetImageInfo(Id("b")), DateTime()}},
                                                     [&](float) { ++reports; }));
  EXPECT_FALSE(skipped);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(host.Gets("images/" + Id("a") + ".png"), 0);
  EXPECT_FALSE(StepToResult(SavesGenerator::GenerateFor_7_1_1(1, {}, {}))) << "an empty list";
}

TEST_F(SavesGeneratorStoreTest, AModelIsRebuiltWithAFlagACellOfItsGrid) {
  const auto cube = ImageInfoHelper::CreateImageInfo(Json{{"ID", Id("cube")}, {"3d", "true"}});
  // 2 * 3 * 2 = 12 cells, while VoxCountVisible below says 10. The two numbers differ so that the
  // length of the progress can be told from the count of its set flags.
  MVVoxelChunk grid(2, 3, 2);
  std::ranges::fill(grid.voxels, 1);
  VoxPalette palette;
  palette.fill(Color(kInk));
  const Json data = {{"VoxPosition", {{"x", 0}, {"y", 0}, {"z", 0}}},
                     {"VoxRotation", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 1.0}}},
                     {"VoxCountVisible", 10},
                     {"VoxColorCount", {{"1", "10"}}},
                     {"VoxOrigrnal", WriteVox(grid, palette)},
                     {"VoxCamSize", 2.5}};
  host.Put("images/" + cube->Id + ".png", PngOf(kPictureSide, kPictureSide));
  host.Put("images/" + cube->Id + ".3d", std::string(AsText(CryptoScript::Scramble(ToJsonText(Json{{"data", data}})))));

  // Finds the first 3D work of the cube in the given state. Rows that load as another kind are
  // passed over, and null means there is none, so the callers assert before they dereference.
  const auto workOf = [&](bool completed) -> std::shared_ptr<SavedWorkData3D> {
    for (const auto& row : *store->GetSavedWorkInfoById(cube->Id)) {
      if (row->Completed != completed) continue;
      if (auto work = std::dynamic_pointer_cast<SavedWorkData3D>(store->LoadById(row->Id))) return work;
    }
    return nullptr;
  };
  // A preview that does not decode gives Color32{}, which matches neither expected colour: the
  // check fails instead of reading an empty result.
  const auto firstPixelOf = [](const SavedWorkData3D& work) {
    const auto preview = DecodeImage(work.Preview);
    return preview ? preview->pixels.front() : Color32{};
  };
  EXPECT_FALSE(StepToResult(SavesGenerator::GenerateFor_7_1_1(0, {{cube, DateTime()}}, {})));
  const auto started = workOf(false);
  ASSERT_TRUE(started);
  EXPECT_EQ(started->Progress, std::vector<bool>(12, false));
  // The picture (200, 40, 90) as the preview shader greys an uncoloured picture: luminance 93.5, lifted 0.45 to white.
  EXPECT_EQ(firstPixelOf(*started), (Color32{166, 166, 166, 255}));
  // The started work from the first run does not keep this one from making a completed work, which
  // workOf(true) then picks out by its state.
  EXPECT_FALSE(StepToResult(SavesGenerator::GenerateFor_7_1_1(1, {{cube, DateTime()}}, {})));
  const auto done = workOf(true);
  ASSERT_TRUE(done);
  ASSERT_EQ(done->Progress.size(), 12u);
  EXPECT_EQ(std::ranges::count(done->Progress, true), 10) << "the visible cubes, counted from the first cell";
  EXPECT_EQ(firstPixelOf(*done), (Color32{200, 40, 90, 255})) << "a finished model keeps the picture's colours";
}

}  // namespace
}  // namespace dotloom
