// Finds the cube under a ray by walking the model's grid cell by cell from where the ray enters it, so a pick costs
// the cells it crosses, not the cubes the model has.
#pragma once

#include <functional>
#include <optional>

#include "base/math.h"

namespace dotloom::VoxelPick {

// The ray in grid units: cell (x, y, z) spans [x, x + 1) on each axis. `solid` tells a cell that stops the ray.
// Cells behind the ray's origin are never reached.
std::optional<Vec3i> WalkGrid(const Ray& ray, Vec3i size, const std::function<bool(Vec3i)>& solid);

}  // namespace dotloom::VoxelPick
