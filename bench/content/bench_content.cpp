// Writes the two large pieces of content that the window benchmarks play and that the shipped content lacks, over a
// copy of the baked server tree: a library picture painted 200 cells a side, and a 3D picture of 20,186 cubes.
//   bench_content SOURCE CONTENT
// SOURCE is the project's root, CONTENT the copy of the server tree to write into.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>

#include "bake/art/image_files.h"
#include "bake/models/model_file.h"
#include "bake/pictures/catalogue.h"
#include "bake/pictures/painter.h"
#include "bake/sources.h"
#include "base/files.h"

namespace dotloom::bake {
namespace {

constexpr char kPicture[] = "20261206_shark";
constexpr int kPictureSide = 200;
constexpr char kModel[] = "20261213_pig_3d";
constexpr int kPreviewSide = 400;
// A hollow box 59 cubes a side has 20,186 cubes, every one open to the air on some side.
constexpr int kBoxSide = 59;
constexpr std::array<Color32, 12> kBoxColours = {{{230, 57, 60, 255},
                                                  {245, 166, 35, 255},
                                                  {248, 231, 28, 255},
                                                  {126, 211, 33, 255},
                                                  {31, 164, 104, 255},
                                                  {80, 227, 194, 255},
                                                  {74, 144, 226, 255},
                                                  {36, 48, 160, 255},
                                                  {144, 19, 254, 255},
                                                  {242, 71, 126, 255},
                                                  {139, 87, 42, 255},
                                                  {40, 40, 40, 255}}};

void WritePicture(const std::filesystem::path& source, const std::filesystem::path& content) {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const Catalogue catalogue = ReadCatalogue(source / "content", today);
  const auto picture = std::ranges::find(catalogue.pictures, kPicture, &PictureFacts::id);
  if (picture == catalogue.pictures.end()) throw std::runtime_error(fmt::format("no picture {}", kPicture));
  Recipe recipe = picture->recipe;
  recipe.width = recipe.height = kPictureSide;
  const std::string backdrop =
      recipe.backdrop.empty() ? "" : ReadSource(source / "content/backdrops" / (recipe.backdrop + ".svg"));
  const IconSet subjects(source / "node_modules/@iconify-json/fluent-emoji-flat/icons.json");
  const Raster raster = Painter(recipe, backdrop, subjects).Picture();
  WriteFileAtomically(content / "images" / fmt::format("{}.png", kPicture), ToPng(raster));
}

void WriteModel(const std::filesystem::path& content) {
  VoxelModel model{MVVoxelChunk(kBoxSide, kBoxSide, kBoxSide), {kBoxColours.begin(), kBoxColours.end()}};
  for (int x = 0; x < kBoxSide; ++x) {
    for (int y = 0; y < kBoxSide; ++y) {
      for (int z = 0; z < kBoxSide; ++z) {
        const bool wall = x == 0 || y == 0 || z == 0 || x == kBoxSide - 1 || y == kBoxSide - 1 || z == kBoxSide - 1;
        const int colour = 1 + (x / 3 + 2 * (y / 3) + 3 * (z / 3)) % static_cast<int>(kBoxColours.size());
        if (wall) model.grid.At(x, y, z) = static_cast<uint8_t>(colour);
      }
    }
  }
  const ModelView view = FrameModel(model.grid);
  WriteFileAtomically(content / "images" / fmt::format("{}.3d", kModel), ModelFile(ModelData(model, view)));
  WriteFileAtomically(content / "images" / fmt::format("{}.png", kModel),
                      ToPng(RenderPreview(model.grid, model.Palette(), view, kPreviewSide)));
}

}  // namespace
}  // namespace dotloom::bake

int main(int argc, char** argv) {
  if (argc != 3) {
    fmt::print(stderr, "Usage: bench_content SOURCE CONTENT\n");
    return EXIT_FAILURE;
  }
  try {
    dotloom::bake::WritePicture(argv[1], argv[2]);
    dotloom::bake::WriteModel(argv[2]);
    return EXIT_SUCCESS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "bench_content: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
