// Builds a 3D picture's voxels from its source in content/models: a grid size, named colours and solid shapes, each
// painted over the ones before. docs/content.md lists the shapes.
#pragma once

#include <string>
#include <vector>

#include "base/color.h"
#include "game/voxel/import/vox_model.h"

namespace dotloom::bake {

struct VoxelModel {
  MVVoxelChunk grid;            // Colour indexes into `colors`, from 1.
  std::vector<Color32> colors;  // Only those that a cube shows, in the order the source names them.

  VoxPalette Palette() const;  // Padded with the grey that takes no number.
};

// Throws with the line of the first word that makes no sense.
VoxelModel ParseModel(const std::string& name, const std::string& text);

}  // namespace dotloom::bake
