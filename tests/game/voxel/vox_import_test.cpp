/*
 * Follows .vox bytes on their way to cubes. MVImporter parses the chunks into a grid and palette,
 * ValidateCubes finds the buried voxels, ColorSettings numbers the colours, and Loader3D joins
 * these steps and reports through its two callbacks. Most inputs come from WriteVox; RawVox spells
 * out chunks byte by byte where a file must be damaged or independent of the writer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/voxel/import/loader_3d.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

using ::testing::ElementsAre;

constexpr Color kRed = Color32{220, 40, 40, 255};
constexpr Color kBlue = Color32{40, 60, 220, 255};
constexpr Color kGrey = VoxDLL::ColorSettings::kExcludedGrey;

// Entry 0 of the palette is colour index 1 in a grid. The rest is filled with the excluded grey,
// so that unused entries add no colour numbers.
VoxPalette PaletteOf(std::initializer_list<Color> colors) {
  VoxPalette palette;
  palette.fill(kGrey);
  std::ranges::copy(colors, palette.begin());
  return palette;
}

// A solid box of colour index 1, or a one-cell shell of it when `hollow`.
MVVoxelChunk Box(int x, int y, int z, bool hollow = false) {
  MVVoxelChunk grid(x, y, z);
  for (int i = 0; i < x; ++i) {
    for (int j = 0; j < y; ++j) {
      for (int k = 0; k < z; ++k) {
        // A hollow box of side 5 keeps its outer layer and leaves 3 x 3 x 3 cells of air.
        const bool wall = i == 0 || j == 0 || k == 0 || i == x - 1 || j == y - 1 || k == z - 1;
        if (wall || !hollow) grid.At(i, j, k) = 1;
      }
    }
  }
  return grid;
}

// Raw chunks, for files that the writer would never make.
struct RawVox {
  Bytes bytes;

  RawVox& Id(std::string_view id) {
    bytes.insert(bytes.end(), id.begin(), id.end());
    return *this;
  }
  // Writes the low byte first: 150 becomes 150, 0, 0, 0. Shifting the unsigned value makes -1 four
  // bytes of 255.
  RawVox& Int(int32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(uint8_t(uint32_t(value) >> shift));
    return *this;
  }
  RawVox& Bytes4(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    bytes.insert(bytes.end(), {a, b, c, d});
    return *this;
  }
  // A file whose MAIN holds `children`, with the size it claims.
  static Bytes File(const RawVox& children, int32_t claimed = -1) {
    RawVox file;
    // After the magic and the version, MAIN states 0 bytes of its own content and then the size of
    // its children. A `claimed` of 0 or more replaces the true size.
    file.Id("VOX ").Int(150).Id("MAIN").Int(0).Int(claimed < 0 ? int32_t(children.bytes.size()) : claimed);
    file.bytes.insert(file.bytes.end(), children.bytes.begin(), children.bytes.end());
    return file.bytes;
  }
  // Each chunk is an id, its content size, its children's size and then the content: three
  // integers make 12 bytes here, and a count plus one voxel make 8 below. The axes are the file's,
  // with z up.
  RawVox& Size(int32_t x, int32_t y, int32_t z) { return Id("SIZE").Int(12).Int(0).Int(x).Int(y).Int(z); }
  RawVox& OneVoxel(uint8_t x, uint8_t y, uint8_t z) { return Id("XYZI").Int(8).Int(0).Int(1).Bytes4(x, y, z, 1); }
};

TEST(VoxImport, FileAxesBecomeTheGridsWithYUp) {
  MVVoxelChunk grid(2, 4, 3);  // File 2 x 3 x 4.
  grid.At(1, 3, 2) = 2;
  const Bytes file = WriteVox(grid, PaletteOf({kRed, kBlue}));
  // The file holds SIZE 2, 3, 4 and the voxel at file (1, 2, 3).
  const auto chunk = MVImporter::LoadVOXFromData(file);
  ASSERT_TRUE(chunk);
  EXPECT_EQ(std::tuple(chunk->sizeX, chunk->sizeY, chunk->sizeZ), std::tuple(2, 4, 3));
  EXPECT_EQ(chunk->voxelChunk.Get(1, 3, 2), 2);
  EXPECT_EQ(chunk->palatte[1], kBlue);  // Colour index 2.
  EXPECT_THAT(chunk->version, ElementsAre(150, 0, 0, 0));

  // The same voxel without the writer, so that a mistaken axis swap made by both writer and reader
  // cannot cancel out.
  RawVox raw;
  raw.Size(2, 3, 4).OneVoxel(1, 2, 3);
  const auto read = MVImporter::LoadVOXFromData(RawVox::File(raw));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->voxelChunk.Get(1, 3, 2), 1);
}

TEST(VoxImport, SkipsChunksItDoesNotNeedAndFallsBackOnTheDefaultPalette) {
  RawVox raw;
  raw.Id("PACK").Int(4).Int(0).Int(1);
  // Bytes4 adds four bytes and pop_back drops one, leaving the 3 that the chunk states. The next
  // chunk then starts at an odd offset, so a skip must go by the exact size.
  raw.Id("nTRN").Int(3).Int(0).Bytes4(9, 9, 9, 0).bytes.pop_back();
  raw.Size(1, 1, 1).OneVoxel(0, 0, 0);
  raw.Id("MATL").Int(0).Int(0);
  const auto chunk = MVImporter::LoadVOXFromData(RawVox::File(raw));
  ASSERT_TRUE(chunk);
  EXPECT_EQ(chunk->voxelChunk.Get(0, 0, 0), 1);
  EXPECT_EQ(chunk->palatte[0], Color::White());
  EXPECT_EQ(chunk->palatte[1], Color(Color32{255, 255, 204, 255}));
  EXPECT_EQ(chunk->palatte[255], Color::Black());
}

TEST(VoxImport, RefusesDamagedFiles) {
  const auto sized = [](int32_t x, int32_t y, int32_t z) {
    RawVox raw;
    return RawVox::File(raw.Size(x, y, z).OneVoxel(0, 0, 0));
  };
  RawVox good;
  good.Size(2, 2, 2).OneVoxel(1, 1, 1);
  const Bytes goodFile = RawVox::File(good);
  // The undamaged file has to load, or the refusals below would prove nothing.
  ASSERT_TRUE(MVImporter::LoadVOXFromData(goodFile));

  Bytes notMain = goodFile;
  // Byte 8 follows the 4 bytes of magic and 4 of version: it is the M of MAIN.
  notMain[8] = 'X';
  RawVox voxelsFirst, outside, overCounted, shortPalette, overlong, negative;
  voxelsFirst.OneVoxel(0, 0, 0).Size(2, 2, 2);
  // With a side of 2 the largest coordinate is 1, so y = 2 lies outside.
  outside.Size(2, 2, 2).OneVoxel(0, 2, 0);
  // Two voxels would need 4 + 2 * 4 = 12 bytes, but the chunk holds 8.
  overCounted.Size(2, 2, 2).Id("XYZI").Int(8).Int(0).Int(2).Bytes4(0, 0, 0, 1);
  // A full palette is 256 colours of 4 bytes, 1024 in all; this one has 8.
  shortPalette.Size(2, 2, 2).Id("RGBA").Int(8).Int(0).Int(-1).Int(-1);
  overlong.Size(2, 2, 2).Id("XYZI").Int(400).Int(0).Int(1).Bytes4(0, 0, 0, 1);
  negative.Size(2, 2, 2).Id("nTRN").Int(-8).Int(0);
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"only a magic", ToBytes("VOX ")},
      {"no MAIN chunk", notMain},
      {"cut short", Bytes(goodFile.begin(), goodFile.end() - 3)},
      {"children larger than the file", RawVox::File(good, 1000)},
      {"voxels before the size", RawVox::File(voxelsFirst)},
      {"a voxel outside the size", RawVox::File(outside)},
      {"more voxels counted than held", RawVox::File(overCounted)},
      {"a palette cut short", RawVox::File(shortPalette)},
      {"a chunk longer than its parent", RawVox::File(overlong)},
      {"a negative size", RawVox::File(negative)},
      {"no model at all", RawVox::File(RawVox())},
      {"a side of 0", sized(0, 2, 2)},
      {"a side of 257", sized(2, 2, 257)},
      {"a negative side", sized(2, -1, 2)},
  };
  for (const auto& [name, file] : cases) EXPECT_FALSE(MVImporter::LoadVOXFromData(file)) << name;
  // Voxel coordinates are single bytes, 0 to 255, which a side of 256 just uses up.
  EXPECT_TRUE(MVImporter::LoadVOXFromData(sized(256, 1, 256))) << "256 is the largest side";
}

TEST(VoxImport, BuriesOnlyVoxelsThatNoOutsideAirTouches) {
  const auto buried = [](const MVVoxelChunk& grid) {
    const auto visible = MVImporter::ValidateCubes(grid);
    int count = 0;
    // The visibility list runs parallel to grid.voxels. Cells of air are left out of the count,
    // whatever their entry says.
    for (size_t i = 0; i < visible.size(); ++i) count += grid.voxels[i] != 0 && visible[i] == 0;
    return count;
  };
  EXPECT_EQ(buried(Box(3, 3, 3)), 1);
  // The inner 3 x 3 x 3 of a solid box of side 5.
  EXPECT_EQ(buried(Box(5, 5, 5)), 27);
  // Enclosed air is no window: every wall voxel still faces the outside.
  EXPECT_EQ(buried(Box(5, 5, 5, true)), 0);
  // A long bar with a corridor bored along it from one end: the cubes along the corridor face air that leads
  // outside, however far in they lie.
  MVVoxelChunk bar = Box(12, 5, 5);
  // The bore runs from x = 1 out through the end at x = 11; the wall at x = 0 closes the other
  // end.
  for (int x = 1; x < 12; ++x) bar.At(x, 2, 2) = 0;
  const auto visible = MVImporter::ValidateCubes(bar);
  EXPECT_NE(visible[bar.IndexOf(1, 2, 1)], 0) << "beside the corridor's far end";
  EXPECT_NE(visible[bar.IndexOf(0, 2, 2)], 0) << "closing it";
  // It meets the corridor only along an edge. All six cubes across its faces are solid, so it
  // stays buried.
  EXPECT_EQ(visible[bar.IndexOf(1, 1, 1)], 0);
}

TEST(VoxImport, NumbersDistinctColoursInPaletteOrder) {
  const VoxDLL::ColorSettings settings(PaletteOf({kRed, Color::White(), kBlue, kRed, Color::Clear(), kBlue}));
  // Numbers go by first appearance. The repeats add nothing, and white, clear and the excluded
  // grey get no number.
  EXPECT_THAT(settings.colors, ElementsAre(kRed, kBlue));
  EXPECT_EQ(settings.GetNumberByColor(kRed), 0);
  EXPECT_EQ(settings.GetNumberByColor(kBlue), 1);
  EXPECT_EQ(settings.GetNumberByColor(Color::White()), -1);
  // The same answer as for red, so a 0 alone does not prove that the colour is red.
  EXPECT_EQ(settings.GetNumberByColor(kGrey), 0);  // No number of its own.
  EXPECT_EQ(settings.GetColorByIndex(-1), Color::White());
  EXPECT_EQ(settings.GetColorByIndex(1), kBlue);
  EXPECT_EQ(settings.GetColorByIndex(2), Color::Clear());
}

TEST(VoxImport, CreatesCubesYOutermostThenXThenZWithTheirNeighbours) {
  MVVoxelChunk grid = Box(3, 3, 3);
  grid.At(2, 0, 0) = 2;  // White.
  grid.At(0, 1, 0) = 3;  // Blue.
  Loader3D loader;
  std::vector<std::string> calls;
  loader.Init([&](const VoxPalette&) { calls.push_back("palette"); },
              [&](const std::shared_ptr<const VoxModelData>& model) {
                calls.push_back("cubes " + std::to_string(model->cubes.size()));
              });
  const auto model = loader.Load(WriteVox(grid, PaletteOf({kRed, Color::White(), kBlue})));
  ASSERT_TRUE(model);
  EXPECT_THAT(calls, ElementsAre("palette", "cubes 27"));
  const auto& cubes = model->cubes;
  // The place in the list is y * 9 + x * 3 + z for this grid, so cube 3 is the first with x = 1
  // and cube 9 the first with y = 1.
  const auto at = [&](int i) { return std::tuple(cubes[i].X, cubes[i].Y, cubes[i].Z); };
  EXPECT_EQ(at(0), std::tuple(0, 0, 0));
  EXPECT_EQ(at(1), std::tuple(0, 0, 1));
  EXPECT_EQ(at(3), std::tuple(1, 0, 0));
  EXPECT_EQ(at(9), std::tuple(0, 1, 0));

  const VoxCubeData& centre = cubes[model->CubeAt(1, 1, 1)];
  EXPECT_TRUE(centre.IsCubeBlocked);
  EXPECT_TRUE(centre.Neighbors.empty());
  EXPECT_FALSE(centre.RenderersActive());
  // A cube's ColorIndex is its colour's number plus one: white gives -1 + 1 = 0, blue 1 + 1 = 2
  // and red 0 + 1 = 1.
  EXPECT_EQ(cubes[model->CubeAt(2, 0, 0)].ColorIndex, 0);
  EXPECT_EQ(cubes[model->CubeAt(0, 1, 0)].ColorIndex, 2);
  EXPECT_EQ(cubes[model->CubeAt(1, 0, 1)].ColorIndex, 1);

  // The corner at the origin has three face and three edge neighbours, each linked to its cube.
  const VoxCubeData& corner = cubes[0];
  EXPECT_EQ(corner.LocalPosition, Vec3(-0.5f));  // Half of 3 is 1: the grid runs from -1 to 2.
  EXPECT_EQ(cubes.back().LocalPosition, Vec3(1.5f));
  const auto about = MVImporter::CreateIndividualVoxelCubes(model->chunk, model->colorSettings, Vec3(0), 2);
  EXPECT_EQ(about.front().LocalPosition, Vec3(1));  // An origin of one's own, cubes of edge 2.
  using T = VoxCubeNeighborType;
  std::vector<T> types;
  for (const auto& neighbor : corner.Neighbors) {
    types.push_back(neighbor.Type);
    // The offsets are indexed by the neighbour type's value. As the corner sits at 0, 0, 0, an
    // offset is also the neighbour's grid position.
    const Vec3i& offset = kVoxNeighborOffsets[size_t(neighbor.Type)];
    EXPECT_EQ(neighbor.Item, model->CubeAt(offset.x, offset.y, offset.z));
  }
  EXPECT_THAT(types, ElementsAre(T::Top, T::Back, T::Right, T::TopBack, T::TopRight, T::BackRight));
  EXPECT_TRUE(corner.RenderersActive());
}

TEST(VoxImport, LoaderRefusesWithoutInitOrBytes) {
  Loader3D loader;
  const Bytes file = WriteVox(Box(1, 1, 1), PaletteOf({kRed}));
  EXPECT_FALSE(loader.Load(file));
  bool called = false;
  // The cubes callback may be null: the last load still succeeds. The palette callback must stay
  // silent for input that fails.
  loader.Init([&](const VoxPalette&) { called = true; }, nullptr);
  EXPECT_FALSE(loader.Load({}));
  EXPECT_FALSE(loader.Load(ToBytes("nonsense, not a model")));
  EXPECT_FALSE(called);
  EXPECT_TRUE(loader.Load(file));
}

}  // namespace
}  // namespace dotloom
