#include <fmt/format.h>
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "bake/models/model_file.h"
#include "base/nrbf/nrbf.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/loader_3d.h"

namespace dotloom::bake {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr char kColours[] = "colour red #D23C3C\ncolour blue #3C50D2\ncolour white #FFFFFF\n";

VoxelModel Model(const std::string& lines, const std::string& size = "size 8 8 8") {
  return ParseModel("test.txt", size + "\n" + kColours + lines);
}

int Filled(const VoxelModel& model) {
  return std::ranges::count_if(model.grid.voxels, [](uint8_t v) { return v; });
}

TEST(Models, ShapesPaintOverEachOther) {
  EXPECT_EQ(Filled(Model("box red 0 0 0 1 2 3")), 2 * 3 * 4);
  EXPECT_EQ(Filled(Model("ball red 3 3 3 1 1 1")), 7);
  EXPECT_EQ(Filled(Model("tube red y 0 7 3 3 0")), 8);
  EXPECT_EQ(Filled(Model("pyramid red 0 2 0 2 0")), 9 + 1);
  EXPECT_EQ(Filled(Model("roof red 0 3 0 2 5")), 4 * 3 + 4);
  EXPECT_EQ(Filled(Model("gable red 0 2 0 3 5")), 4 * 3 + 4);
  EXPECT_EQ(Filled(Model("cone red x 0 4 3 3 2 0")), 13 + 9 + 5 + 1 + 1);

  // Later shapes cover earlier ones, "none" carves, "paint" only recolours, "sym" mirrors across x.
  const VoxelModel model =
      Model("box red 0 0 0 7 0 7\nbox none 0 0 0 0 0 7\npaint box blue 6 0 0 7 7 0\nsym box white 1 1 1 1 1 1");
  EXPECT_EQ(Filled(model), 56 + 2);
  EXPECT_EQ(model.grid.Get(7, 0, 0), 2);
  EXPECT_EQ(model.grid.Get(6, 1, 0), 0);
  EXPECT_EQ(model.grid.Get(1, 1, 1), model.grid.Get(6, 1, 1));
  EXPECT_EQ(model.colors.size(), 3u);
}

TEST(Models, FillsHolesOneCellWideAndGapsOneCellHigh) {
  // A shaft two deep fills from the bottom up, and so does a slit under a ledge; a groove open at both ends stays,
  // and so does a gap two cells high.
  const VoxelModel model = Model(
      "box red 0 0 0 7 7 7\nbox none 3 6 3 3 7 3\nbox none 0 7 5 7 7 5\n"
      "box none 0 2 0 7 2 1\nbox none 0 4 0 7 5 1");
  EXPECT_EQ(model.grid.Get(3, 6, 3), 1);
  EXPECT_EQ(model.grid.Get(3, 7, 3), 1);
  EXPECT_EQ(model.grid.Get(4, 7, 5), 0);
  EXPECT_EQ(model.grid.Get(4, 2, 0), 1);
  EXPECT_EQ(model.grid.Get(4, 4, 0), 0);
}

TEST(Models, TakesAsManyColoursAsACubeCanNumber) {
  // 255 colours, each on a cube of its own along a row: the most a cube's number holds, and one more is refused.
  std::string lines = "size 255 1 1\n";
  for (int i = 0; i < 255; ++i) lines += fmt::format("colour c{} #{:02X}{:02X}40\n", i, i, 255 - i);
  for (int i = 0; i < 255; ++i) lines += fmt::format("box c{0} {0} 0 0 {0} 0 0\n", i);
  EXPECT_EQ(ParseModel("wide.txt", lines).colors.size(), 255u);
  EXPECT_THAT([&] { ParseModel("wide.txt", lines + "colour one_more #000000\n"); },
              ThrowsMessage<std::runtime_error>(HasSubstr("too many colours")));
}

TEST(Models, KeepsOnlyColoursThatShow) {
  // The blue centre is buried, so blue takes no number and red becomes colour 1.
  const VoxelModel model = Model(
      "box blue 2 2 2 4 4 4\nbox red 1 1 1 5 5 1\nbox red 1 1 5 5 5 5\n"
      "box red 1 1 1 1 5 5\nbox red 5 1 1 5 5 5\nbox red 1 1 1 5 1 5\nbox red 1 5 1 5 5 5");
  EXPECT_EQ(model.colors, std::vector<Color32>({{0xD2, 0x3C, 0x3C, 0xFF}}));
  EXPECT_TRUE(std::ranges::all_of(model.grid.voxels, [](uint8_t v) { return v <= 1; }));
}

TEST(Models, RefusesFaultySources) {
  const std::pair<std::string, std::string> cases[] = {
      {"colour red #D23C3C\nbox red 0 0 0 1 1 1", "the size comes first"},
      {"size 8 8 8\nbox green 0 0 0 1 1 1", "no colour is named green"},
      {"size 8 8 8\ncolour red #D23C3C\nbox red 0 0 0 1 1", "box takes a colour, 6 numbers"},
      {"size 8 8 8\ncolour red #D23C3C\ntube red w 0 1 0 0 1", "not an axis"},
      {"size 8 8 300", "is not a number from 1 to 256"},
      {"size 8 8 8\ncolour red #D23C3C\nbox red 0 0 0 1 1 x", "\"x\" is not a number"},
      {"size 8 8 8\ncolour red red", "#RRGGBB"},
      {"size 8 8 8", "shows no cube"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { ParseModel("m.txt", text); }, ThrowsMessage<std::runtime_error>(HasSubstr(message))) << text;
  }
}

TEST(Models, ChecksWhatPlayersGet) {
  const std::pair<std::string, std::string> cases[] = {
      {"box red 0 0 0 3 3 3", "cubes that show, not 56"},
      {"box red 0 0 0 29 0 29\npaint box blue 0 0 0 0 0 29", "is a slab"},
      {"box red 0 0 0 29 3 29\npaint box blue 0 0 0 0 3 29", "is a slab"},
      {"box white 0 0 0 9 9 9", "colours, not 0"},
      {"box red 0 0 0 9 9 9\nbox none 1 1 1 8 8 8\ncolour rose #D43E3E\npaint box rose 0 0 0 0 9 9", "look alike"},
  };
  for (const auto& [lines, message] : cases) {
    const VoxelModel model = Model(lines, "size 30 30 30");
    EXPECT_THAT([&] { CheckModel(model); }, ThrowsMessage<std::runtime_error>(HasSubstr(message))) << lines;
  }
  EXPECT_NO_THROW(CheckModel(Model("box red 0 0 0 9 9 9\npaint box blue 0 0 0 9 9 0", "size 30 30 30")));
}

TEST(Models, TheGameReadsTheModelFileBackAsBaked) {
  // A 5-cube with a white top and a blue front, seen from above the front left.
  const VoxelModel model =
      Model("box red 0 0 0 4 4 4\npaint box white 0 4 0 4 4 4\npaint box blue 0 0 0 4 3 0", "size 5 5 5");
  const ModelView view = FrameModel(model.grid);
  const Bytes file = ModelFile(ModelData(model, view));

  const CustomVox record(ParseJson(CryptoScript::Crypt(file)).at("data"));
  const auto cached = Nrbf::Read<std::shared_ptr<CustomVox>>(ModelRecord(file));  // As built-in pictures ship it.
  EXPECT_EQ(cached->CubesCount(), record.CubesCount());
  EXPECT_TRUE(std::ranges::equal(cached->Vox(), record.Vox()));
  Loader3D loader;
  loader.Init(nullptr, nullptr);
  const auto cubes = loader.Load(record.Vox());
  ASSERT_TRUE(cubes);
  // 98 cubes show, of which the 25 white ones start coloured; the front's 20 are blue.
  EXPECT_EQ(record.CubesCount(), 98 - 25);
  EXPECT_THAT(*record.colorCount, testing::ElementsAre(testing::Pair(1, 53), testing::Pair(2, 20)));
  EXPECT_EQ(cubes->cubes.size(), 125u);
  ASSERT_TRUE(record.Position && record.Rotation);
  const Vec3 forward = record.Rotation->ToQuaternion() * Vec3(0, 0, 1);
  EXPECT_GT(forward.x, 0);  // From the left,
  EXPECT_LT(forward.y, 0);  // above
  EXPECT_GT(forward.z, 0);  // and the front.
  EXPECT_LT(glm::length(glm::normalize(-record.Position->ToVector3()) - forward), 0.01f);
  EXPECT_GT(record.CamSize, 4);
}

TEST(Models, PreviewShowsTheModelOnWhite) {
  const VoxelModel model = Model("box red 0 0 0 7 7 7", "size 8 8 8");
  const ModelView view = FrameModel(model.grid);
  const Raster preview = RenderPreview(model.grid, model.Palette(), view, 100);
  EXPECT_EQ(preview.Get(1, 1), kWhite);
  const Color32 middle = preview.Get(50, 50);
  EXPECT_GT(middle.r, 100);
  EXPECT_LT(middle.b, 100);
  // The model fills most of the picture but stays clear of its sides.
  int covered = 0;
  for (const Color32 pixel : preview.pixels) covered += pixel != kWhite;
  EXPECT_GT(covered, 100 * 100 / 2);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(preview.Get(i, 0), kWhite);
}

}  // namespace
}  // namespace dotloom::bake
