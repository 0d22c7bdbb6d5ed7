// What a model's .vox file holds once read: its grid of colour indexes and its palette, and the cubes made from them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/color.h"
#include "base/math.h"

namespace dotloom {

using VoxPalette = std::array<Color, 256>;  // Entry k is the colour of colour index k + 1.

// A grid of colour indexes, 0 for empty. Grid x is the file's x, grid y (up) the file's z, grid z the file's y.
struct MVVoxelChunk {
  MVVoxelChunk() = default;
  MVVoxelChunk(int x, int y, int z) : m_size(x, y, z), voxels(static_cast<size_t>(x) * y * z) {}

  int sizeX() const { return m_size.x; }
  int sizeY() const { return m_size.y; }
  int sizeZ() const { return m_size.z; }
  bool Contains(int x, int y, int z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < m_size.x && y < m_size.y && z < m_size.z;
  }
  size_t IndexOf(int x, int y, int z) const { return (static_cast<size_t>(x) * m_size.y + y) * m_size.z + z; }
  uint8_t& At(int x, int y, int z) { return voxels[IndexOf(x, y, z)]; }
  // 0 outside the grid.
  uint8_t Get(int x, int y, int z) const { return Contains(x, y, z) ? voxels[IndexOf(x, y, z)] : 0; }

 private:
  Vec3i m_size{0};

 public:
  std::vector<uint8_t> voxels;  // x outermost, z innermost.
};

struct MVMainChunk {
  static constexpr int kMaxSide = 256;

  MVVoxelChunk voxelChunk;
  VoxPalette palatte{};
  int sizeX = 0, sizeY = 0, sizeZ = 0;  // The grid's, so sizeY is the file's z.
  std::array<uint8_t, 4> version{};

  // The format's own palette, for a file that brings none.
  static const VoxPalette& defaultPalatte();
};

// A cube's 18 nearest neighbours: the six across its faces, then the twelve across its edges. Corners never count.
enum class VoxCubeNeighborType : uint8_t {
  Top,
  Bottom,
  Front,
  Back,
  Left,
  Right,
  TopFront,
  TopBack,
  TopLeft,
  TopRight,
  BottomFront,
  BottomBack,
  BottomLeft,
  BottomRight,
  FrontLeft,
  FrontRight,
  BackLeft,
  BackRight,
  FrontTop,
  FrontBottom,
  BackTop,
  BackBottom,
  LeftTop,
  LeftBottom,
  LeftFront,
  LeftBack,
  RightTop,
  RightBottom,
  RightFront,
  RightBack,
};
constexpr size_t kVoxNeighborCount = 18;
constexpr size_t kVoxFaceNeighborCount = 6;

// Grid offsets in type order.
inline constexpr std::array<Vec3i, kVoxNeighborCount> kVoxNeighborOffsets = {{
    {0, 1, 0},
    {0, -1, 0},
    {0, 0, -1},
    {0, 0, 1},
    {-1, 0, 0},
    {1, 0, 0},
    {0, 1, -1},
    {0, 1, 1},
    {-1, 1, 0},
    {1, 1, 0},
    {0, -1, -1},
    {0, -1, 1},
    {-1, -1, 0},
    {1, -1, 0},
    {-1, 0, -1},
    {1, 0, -1},
    {-1, 0, 1},
    {1, 0, 1},
}};

struct VoxCubeNeighbor {
  VoxCubeNeighborType Type{};
  int Item = -1;  // The neighbouring cube's place in the cube list.
};

// One cube to create, as the importer works it out.
struct VoxCubeData {
  int X = 0, Y = 0, Z = 0;     // In the grid.
  Vec3 LocalPosition{0};       // Under the model root, the grid's centre at the origin.
  uint8_t PaletteIndex = 0;    // The voxel's colour index, 1 to 255.
  dotloom::Color Color;        // Its palette entry.
  int ColorIndex = 0;          // The number shown on it: 0 for white, which starts coloured, else 1 to N.
  bool IsCubeBlocked = false;  // Buried: no face touches outside air. It is never shown and never counts.
  // For each neighbour type, whether that neighbour cell is empty or outside the grid.
  std::array<bool, kVoxNeighborCount> OpenSides{};
  // The neighbours that exist, in type order. Empty for a buried cube.
  std::vector<VoxCubeNeighbor> Neighbors;

  // A cube closed in on all 18 sides has its renderers switched off.
  bool RenderersActive() const;
};

}  // namespace dotloom
