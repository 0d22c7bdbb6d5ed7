// The 3D scene's door to a model: reads its .vox bytes and hands on the palette, then the cubes in creation order.
#pragma once

#include <functional>
#include <memory>

#include "game/voxel/import/mv_importer.h"

namespace dotloom {

// A model ready to be built: the grid, its numbered colours and its cubes.
struct VoxModelData {
  MVMainChunk chunk;
  VoxDLL::ColorSettings colorSettings;
  std::vector<VoxCubeData> cubes;  // In creation order.
  std::vector<int> cubeAt;         // For each grid cell (MVVoxelChunk::IndexOf), its cube, or -1.

  // -1 outside the grid or where there is no cube.
  int CubeAt(int x, int y, int z) const;
};

struct MVHelper {
  static inline bool IsAndroid = false;  // Chooses the cube template that phones draw fastest.
};

class Loader3D {
 public:
  using PaletteHandler = std::function<void(const VoxPalette&)>;
  using CubesHandler = std::function<void(const std::shared_ptr<const VoxModelData>&)>;

  // The colour number chosen in the palette, negative while none is.
  static inline int CurrentIndex = -1;

  explicit Loader3D(bool isAndroid = false) { MVHelper::IsAndroid = isAndroid; }

  void Init(PaletteHandler paletteLoaded, CubesHandler cubesLoaded);
  // The palette handler runs before the cubes handler; neither runs for a file that cannot be read, which gives null.
  std::shared_ptr<const VoxModelData> Load(ByteView bytes);

  const std::shared_ptr<const VoxModelData>& v() const { return m_model; }

  float sizePerVox = 1;
  bool isInit = false;

 private:
  PaletteHandler ColorsPalleteLoadComplete;
  CubesHandler CubesDataLoadComplete;
  std::shared_ptr<const VoxModelData> m_model;
};

}  // namespace dotloom
