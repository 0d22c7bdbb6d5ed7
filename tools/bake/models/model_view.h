// Where the cameras stand that show a 3D picture: the bake's preview, the game's start view and its saved shots.
#pragma once

#include "bake/art/raster.h"
#include "game/voxel/import/vox_model.h"

namespace dotloom::bake {

struct ModelView {
  Quat rotation;      // Looking down at the model's front, from its front left.
  Vec3i position;     // Far out along the view, so that the whole model lies ahead of it.
  float camSize = 0;  // Half the height of what an orthographic camera there sees, the model and a margin.

  Vec3 Forward() const { return rotation * Vec3(0, 0, 1); }
};

// The view of a model placed as the game places it, its grid's middle cell, rounded down, at the origin.
ModelView FrameModel(const MVVoxelChunk& grid);

// What that camera sees, `side` pixels square, on white.
Raster RenderPreview(const MVVoxelChunk& grid, const VoxPalette& palette, const ModelView& view, int side);

}  // namespace dotloom::bake
