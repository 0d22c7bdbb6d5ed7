// Reading a 3D picture's .vox bytes into its cubes, which opening a model waits for. Opening has 300 ms in all for a
// model of 20,000 cubes that show; this share of it should stay well under a tenth.
#include <benchmark/benchmark.h>

#include "game/voxel/import/loader_3d.h"
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

constexpr int kSide = 58;  // A solid cube of 58 shows 6 x 58 x 58 - ... = 19,856 cubes and buries the rest.

Bytes SolidModel() {
  MVVoxelChunk grid(kSide, kSide, kSide);
  for (int x = 0; x < kSide; ++x) {
    for (int y = 0; y < kSide; ++y) {
      for (int z = 0; z < kSide; ++z) grid.At(x, y, z) = static_cast<uint8_t>(1 + (x + y + z) % 20);
    }
  }
  VoxPalette palette;
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i] = Color(Color32{uint8_t(i * 12), uint8_t(255 - i * 12), uint8_t(i * 7), 255});
  }
  return WriteVox(grid, palette);
}

void BM_ImportModel(benchmark::State& state) {
  const Bytes file = SolidModel();
  Loader3D loader;
  loader.Init(nullptr, nullptr);
  size_t shown = 0;
  for (auto _ : state) {
    const auto model = loader.Load(file);
    shown = std::ranges::count(model->cubes, false, &VoxCubeData::IsCubeBlocked);
    benchmark::DoNotOptimize(model);
  }
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_ImportModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dotloom
