/*
 * Writes a voxel model as VOX bytes and reads them back through the game's Loader3D, so that cube
 * and colour counts are the loader's own. CheckModel stops at the first broken rule. ModelData
 * builds the JSON, ModelFile wraps and scrambles it, and ModelRecord starts from those scrambled
 * bytes to build the cached record. ModelData does not call CheckModel itself.
 */
#include "bake/models/model_file.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "bake/art/palette.h"
#include "base/nrbf/nrbf.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/import/loader_3d.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom::bake {
namespace {

constexpr size_t kMinCubes = 150;
constexpr size_t kMaxCubes = 5000;
constexpr size_t kMinColors = 2;
constexpr size_t kMaxColors = 24;
constexpr int kThinnest = 4;    // Cells, along the model's shortest side.
constexpr int kSlenderest = 4;  // Times, its longest side against its shortest.

std::shared_ptr<const VoxModelData> Import(const Bytes& vox) {
  Loader3D loader;
  loader.Init(nullptr, nullptr);
  auto model = loader.Load(vox);
  // Turns a null result into an exception, so callers use the model without a check.
  if (!model) throw std::runtime_error("the game cannot read the model back");
  return model;
}

// The extent of the cells in use, along each axis.
Vec3i Extent(const MVVoxelChunk& grid) {
  // Both ends count: cells from 3 to 7 along an axis give 7 - 3 + 1 = 5. A grid with no cell in
  // use would give negative extents, but CheckModel has by then found at least kMinCubes cubes.
  Vec3i low(INT32_MAX), high(-1);
  for (int x = 0; x < grid.sizeX(); ++x) {
    for (int y = 0; y < grid.sizeY(); ++y) {
      for (int z = 0; z < grid.sizeZ(); ++z) {
        if (grid.Get(x, y, z) == 0) continue;
        low = glm::min(low, Vec3i(x, y, z));
        high = glm::max(high, Vec3i(x, y, z));
      }
    }
  }
  return high - low + 1;
}

std::string Hex(Color32 color) { return fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

}  // namespace

void CheckModel(const VoxelModel& model) {
  const auto imported = Import(WriteVox(model.grid, model.Palette()));
  const size_t shown = std::ranges::count(imported->cubes, false, &VoxCubeData::IsCubeBlocked);
  if (shown < kMinCubes || shown > kMaxCubes) {
    throw std::runtime_error(
        fmt::format("the model needs {} to {} cubes that show, not {}", kMinCubes, kMaxCubes, shown));
  }
  const size_t colors = imported->colorSettings.colors.size();
  if (colors < kMinColors || colors > kMaxColors) {
    throw std::runtime_error(fmt::format("the model needs {} to {} colours, not {}", kMinColors, kMaxColors, colors));
  }
  // Compares the source colours, each pair once; a distance of exactly kDistinct passes.
  for (auto a = model.colors.begin(); a != model.colors.end(); ++a) {
    for (auto b = a + 1; b != model.colors.end(); ++b) {
      if (Distance(*a, *b) < kDistinct) throw std::runtime_error(fmt::format("{} and {} look alike", Hex(*a), Hex(*b)));
    }
  }
  const Vec3i extent = Extent(model.grid);
  const int shortest = std::min({extent.x, extent.y, extent.z});
  const int longest = std::max({extent.x, extent.y, extent.z});
  // With a shortest side of 10, a longest of 40 passes and 41 fails. A shortest side of 3 fails
  // whatever the others are.
  if (shortest < kThinnest || longest > shortest * kSlenderest) {
    throw std::runtime_error(
        fmt::format("a model of {} x {} x {} cells is a slab, not a solid", extent.x, extent.y, extent.z));
  }
}

Json ModelData(const VoxelModel& model, const ModelView& view) {
  const Bytes vox = WriteVox(model.grid, model.Palette());
  const auto imported = Import(vox);
  // Every numbered colour, in number order, with the cubes of it that a player colours: white and buried ones
  // start coloured or never show.
  std::vector<int> counts(imported->colorSettings.colors.size(), 0);
  int64_t total = 0;
  for (const VoxCubeData& cube : imported->cubes) {
    if (cube.IsCubeBlocked || cube.ColorIndex == 0) continue;
    // Colour numbers start at 1 and the counts at 0; at() throws if a cube's number exceeds the
    // loader's colour list.
    ++counts.at(cube.ColorIndex - 1);
    ++total;
  }
  Json colorCount = Json::object();
  for (size_t i = 0; i < counts.size(); ++i) {
    // A colour whose cubes are all blocked ends here, as a player could never complete it.
    if (counts[i] == 0) throw std::runtime_error(fmt::format("colour {} has no cube to colour", i + 1));
    // Keys and counts are both text: counts of 12 and 30 become {"1": "12", "2": "30"}.
    colorCount[std::to_string(i + 1)] = std::to_string(counts[i]);
  }
  const Quat& q = view.rotation;
  return {{"VoxPosition", {{"x", view.position.x}, {"y", view.position.y}, {"z", view.position.z}}},
          {"VoxRotation", {{"x", double(q.x)}, {"y", double(q.y)}, {"z", double(q.z)}, {"w", double(q.w)}}},
          {"VoxCountVisible", total},
          {"VoxColorCount", std::move(colorCount)},
          {"VoxOrigrnal", vox},
          {"VoxCamSize", double(view.camSize)}};
}

Bytes ModelFile(const Json& data) { return CryptoScript::Scramble(ToJsonText(Json{{"data", data}})); }

Bytes ModelRecord(const Bytes& file) {
  const Json text = ParseJson(CryptoScript::Crypt(file));
  return Nrbf::Write(CustomVox(text.at("data")));
}

}  // namespace dotloom::bake
