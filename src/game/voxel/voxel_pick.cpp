/*
 * Steps a ray through a box of unit cells and returns the first cell that the caller's predicate
 * accepts. EntryDistance clips the ray against the box, and WalkGrid turns the entry point into a
 * starting cell, then crosses one cell face at a time. The predicate is asked about cells in the
 * order the ray meets them.
 */
#include "game/voxel/voxel_pick.h"

#include <cmath>
#include <limits>

namespace dotloom::VoxelPick {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNudge = 1e-4f;  // Into the first cell, past the face where the ray enters.

// The distance along the ray at which it enters the grid's box, if it does ahead of its origin.
std::optional<float> EntryDistance(const Ray& ray, Vec3 size) {
  // Starting at 0 rather than minus infinity makes an origin inside the box enter at 0, and a box
  // behind the origin miss, since its leave is negative.
  float enter = 0, leave = kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float origin = ray.origin[axis], direction = ray.direction[axis];
    if (direction == 0) {
      if (origin < 0 || origin >= size[axis]) return std::nullopt;
      continue;
    }
    float near = (0 - origin) / direction, far = (size[axis] - origin) / direction;
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
  }
  if (enter > leave) return std::nullopt;
  return enter;
}

}  // namespace

std::optional<Vec3i> WalkGrid(const Ray& ray, Vec3i size, const std::function<bool(Vec3i)>& solid) {
  if (size.x <= 0 || size.y <= 0 || size.z <= 0 || glm::length(ray.direction) == 0) return std::nullopt;
  const Vec3 extent(size);
  const std::optional<float> entry = EntryDistance(ray, extent);
  if (!entry) return std::nullopt;
  const Vec3 start = ray.At(*entry + kNudge);
  Vec3i cell = glm::clamp(Vec3i(glm::floor(start)), Vec3i(0), size - 1);
  Vec3i step{0};
  Vec3 next{kInfinity}, delta{kInfinity};
  for (int axis = 0; axis < 3; ++axis) {
    const float direction = ray.direction[axis];
    if (direction == 0) continue;
    step[axis] = direction > 0 ? 1 : -1;
    delta[axis] = std::abs(1 / direction);
    const float boundary = static_cast<float>(cell[axis] + (direction > 0 ? 1 : 0));
    // For start 2.3 and direction -0.5 the cell is 2, the boundary 2, next 0.6 and delta 2.
    next[axis] = (boundary - start[axis]) / direction;
  }
  const int most = size.x + size.y + size.z + 3;
  for (int i = 0; i < most; ++i) {
    if (solid(cell)) return cell;
    const int axis = next.x < next.y ? (next.x < next.z ? 0 : 2) : (next.y < next.z ? 1 : 2);
    cell[axis] += step[axis];
    if (cell[axis] < 0 || cell[axis] >= size[axis]) return std::nullopt;
    next[axis] += delta[axis];
  }
  return std::nullopt;
}

}  // namespace dotloom::VoxelPick
