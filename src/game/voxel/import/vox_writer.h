// Writes a model as a .vox file that the importer reads back cell for cell: the bake's half of the format.
#pragma once

#include "base/bytes.h"
#include "game/voxel/import/vox_model.h"

namespace dotloom {

// One model with its palette. Grid (x, y, z) is written as the file's (x, z, y), so y stays up.
Bytes WriteVox(const MVVoxelChunk& grid, const VoxPalette& palette);

}  // namespace dotloom
