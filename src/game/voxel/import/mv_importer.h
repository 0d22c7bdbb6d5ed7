// Reads the .vox files of 3D pictures and works out the cubes they make.
#pragma once

#include <optional>

#include "base/bytes.h"
#include "game/voxel/import/color_settings.h"

namespace dotloom::MVImporter {

// The model, or nothing for a file that is not a sound .vox of at most 256 cells a side (the reason is logged).
// Of several models in one file, the last is kept. Faces are never generated: the game does not draw meshes.
std::optional<MVMainChunk> LoadVOXFromData(ByteView bytes, bool generateFaces = false);

// A grid of the same size: a voxel keeps its colour index where one of its faces touches the air outside the model,
// and is 0 where every face meets another voxel or air enclosed by the model.
std::vector<uint8_t> ValidateCubes(const MVVoxelChunk& chunk);

// The cell whose corner lies at the model root: half the grid, rounded down, so that picking by whole cells meets
// the cubes. Cube (x, y, z) is centred on ((x, y, z) - origin + 0.5) * sizePerVox.
inline Vec3i CubeOrigin(const MVVoxelChunk& grid) { return Vec3i(grid.sizeX(), grid.sizeY(), grid.sizeZ()) / 2; }

// One cube for each voxel, y outermost, then x, then z: the order of a 3D work's saved progress. `sizePerVox` is the
// edge of a cube. `cubeAt`, when given, gets each grid cell's cube (MVVoxelChunk::IndexOf), or -1.
std::vector<VoxCubeData> CreateIndividualVoxelCubes(const MVMainChunk& chunk, const VoxDLL::ColorSettings& settings,
                                                    float sizePerVox = 1, std::vector<int>* cubeAt = nullptr);
// The same about an origin of one's own in place of the grid's centre.
std::vector<VoxCubeData> CreateIndividualVoxelCubes(const MVMainChunk& chunk, const VoxDLL::ColorSettings& settings,
                                                    Vec3 origin, float sizePerVox = 1,
                                                    std::vector<int>* cubeAt = nullptr);

}  // namespace dotloom::MVImporter
