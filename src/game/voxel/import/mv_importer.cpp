/*
 * Parses .vox bytes into a grid and a palette, then turns the filled cells into linked cube
 * records. LoadVOXFromData runs Read, where bounded cursors walk the chunks and any breach throws
 * BadFile, which becomes an empty result. CreateIndividualVoxelCubes asks ValidateCubes which
 * cells can be seen from outside, creates the cubes in a fixed order and then joins neighbours by
 * their index in that order.
 */
#include "game/voxel/import/mv_importer.h"

#include <cstring>
#include <stdexcept>

#include "base/log.h"

namespace dotloom::MVImporter {
namespace {

constexpr size_t kIdSize = 4;
constexpr size_t kChunkHeaderSize = kIdSize + 2 * sizeof(int32_t);
constexpr size_t kSizeContent = 3 * sizeof(int32_t);
constexpr size_t kVoxelSize = 4;
constexpr size_t kPaletteContent = 256 * 4;
// A model is coloured cube by cube, so a file of more voxels than this is no picture but a way to exhaust memory.
constexpr size_t kMaxVoxels = 1 << 19;

// Carries a parse failure from any depth up to LoadVOXFromData, which catches only this type;
// other exceptions pass through.
class BadFile : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Reads little-endian fields up to an end, and refuses to read past it.
class Cursor {
 public:
  Cursor(ByteView bytes, size_t at, size_t end) : m_bytes(bytes), m_at(at), m_end(end) {}

  size_t At() const { return m_at; }
  // Cannot wrap below zero, because m_at starts no later than m_end and Take never moves it
  // beyond.
  size_t Left() const { return m_end - m_at; }
  ByteView Take(size_t count) {
    // Comparing with what is left, rather than adding count to the position, cannot overflow. The
    // other readers go through here, so this one test guards them too.
    if (count > Left()) throw BadFile("[MVImport] the file ends inside a chunk");
    const ByteView taken = m_bytes.subspan(m_at, count);
    m_at += count;
    return taken;
  }
  std::string_view Id() { return AsText(Take(kIdSize)); }
  uint8_t Byte() { return Take(1)[0]; }
  int32_t Int() {
    const ByteView field = Take(sizeof(int32_t));
    // Each byte is widened to unsigned before the shift, as shifting a high byte by 24 in a signed
    // int could overflow. The bytes 1, 1, 0, 0 give 257.
    return static_cast<int32_t>(uint32_t(field[0]) | uint32_t(field[1]) << 8 | uint32_t(field[2]) << 16 |
                                uint32_t(field[3]) << 24);
  }
  // A size that must fit in what is left.
  size_t Size(const char* what) {
    const int32_t size = Int();
    // The sign is tested before the cast, which would turn a negative size into a huge one.
    if (size < 0 || static_cast<size_t>(size) > Left())
      throw BadFile("[MVImport] " + std::string(what) + " does not fit the file");
    return static_cast<size_t>(size);
  }

 private:
  ByteView m_bytes;
  size_t m_at;
  size_t m_end;
};

// Voxel coordinates are single bytes, 0 to 255, so a side over 256 would hold cells that no voxel
// could name.
int Side(int32_t cells) {
  if (cells < 1 || cells > MVMainChunk::kMaxSide) throw BadFile("[MVImport] a side of the model is not 1 to 256 cells");
  return cells;
}

void ReadSize(Cursor content, MVMainChunk& chunk) {
  if (content.Left() < kSizeContent) throw BadFile("[MVImport] a SIZE chunk is too short");
  const int x = Side(content.Int());
  const int fileY = Side(content.Int());
  const int fileZ = Side(content.Int());
  // The file's z is up, and up is the grid's second axis.
  chunk.voxelChunk = MVVoxelChunk(x, fileZ, fileY);
  // The sizes follow the same swap: a file size of 10, 20, 30 gives sizeX 10, sizeY 30 and sizeZ
  // 20.
  chunk.sizeX = x;
  chunk.sizeY = fileZ;
  chunk.sizeZ = fileY;
}

void ReadVoxels(Cursor content, MVMainChunk& chunk, bool sized) {
  if (!sized) throw BadFile("[MVImport] voxels come before the model's size");
  if (content.Left() < sizeof(int32_t)) throw BadFile("[MVImport] an XYZI chunk is too short");
  const int32_t count = content.Int();
  // Dividing the bytes left avoids the overflow that multiplying the count could bring: 10 bytes
  // left hold 2 whole voxels, so a count of 3 is refused.
  if (count < 0 || static_cast<size_t>(count) > content.Left() / kVoxelSize) {
    throw BadFile("[MVImport] an XYZI chunk holds fewer voxels than it counts");
  }
  auto& grid = chunk.voxelChunk;
  for (int32_t i = 0; i < count; ++i) {
    const int x = content.Byte();
    const int fileY = content.Byte();
    const int fileZ = content.Byte();
    const uint8_t index = content.Byte();
    if (!grid.Contains(x, fileZ, fileY)) throw BadFile("[MVImport] a voxel lies outside the model's size");
    // If a cell is listed twice, the later entry wins, and an index of 0 leaves the cell empty.
    grid.At(x, fileZ, fileY) = index;
  }
}

void ReadPalette(Cursor content, MVMainChunk& chunk) {
  if (content.Left() < kPaletteContent) throw BadFile("[MVImport] an RGBA chunk is too short");
  for (Color& entry : chunk.palatte) {
    // Entries fill from place 0, but voxel indices start at 1, so index 1 means the entry at place
    // 0.
    const ByteView rgba = content.Take(4);
    entry = Color(Color32{rgba[0], rgba[1], rgba[2], rgba[3]});
  }
}

MVMainChunk Read(ByteView bytes) {
  Cursor file(bytes, 0, bytes.size());
  file.Take(kIdSize);  // The magic, which says nothing that the chunks do not.
  MVMainChunk chunk;
  const ByteView version = file.Take(chunk.version.size());
  std::memcpy(chunk.version.data(), version.data(), version.size());
  if (file.Id() != "MAIN") throw BadFile("[MVImport] Invalid MainChunk ID, main chunk expected");
  file.Take(file.Size("the MAIN content"));
  const size_t childrenSize = file.Size("the MAIN children");
  // Limited to MAIN's children, so whatever follows them in the file is not read.
  Cursor children(bytes, file.At(), file.At() + childrenSize);
  bool sized = false;
  bool hasPalette = false;
  while (children.Left() > 0) {
    if (children.Left() < kChunkHeaderSize) throw BadFile("[MVImport] a chunk's header is cut short");
    const std::string_view id = children.Id();
    const size_t contentSize = children.Size("a chunk's content");
    const size_t childSize = children.Size("a chunk's children");
    // Each size may fit alone while the two together do not: with 100 bytes left, 60 and 60 are
    // refused.
    if (contentSize + childSize > children.Left()) throw BadFile("[MVImport] a chunk does not fit its parent");
    // The readers get their own cursor, so however much they consume, the step past the chunk
    // depends only on its declared sizes.
    const Cursor content(bytes, children.At(), children.At() + contentSize);
    if (id == "SIZE") {
      // A further SIZE replaces the grid and the voxels read so far, so the last model in the file
      // is the one kept.
      ReadSize(content, chunk);
      sized = true;
    } else if (id == "XYZI") {
      ReadVoxels(content, chunk, sized);
    } else if (id == "RGBA") {
      ReadPalette(content, chunk);
      hasPalette = true;
    }
    // Packs, scene graphs, materials and the rest mean nothing to the game, and skipping them is safe.
    children.Take(contentSize + childSize);
  }
  if (!sized) throw BadFile("[MVImport] the file has no model");
  // Counts filled cells rather than listed voxels, so repeats count once. A full grid of 256 a
  // side would have 16,777,216 against the limit of 524,288.
  const size_t filled = chunk.voxelChunk.voxels.size() - std::ranges::count(chunk.voxelChunk.voxels, 0);
  if (filled > kMaxVoxels) throw BadFile("[MVImport] the model has too many voxels");
  if (!hasPalette) chunk.palatte = MVMainChunk::defaultPalatte();
  return chunk;
}

}  // namespace

std::optional<MVMainChunk> LoadVOXFromData(ByteView bytes, bool) {
  try {
    return Read(bytes);
  } catch (const BadFile& error) {
    Log::Error(error.what());
    return std::nullopt;
  }
}

// Returns the palette index for each filled cell with a face on the outside air, and 0 for empty
// or enclosed cells. In a solid 3 by 3 by 3 block only the centre gets 0; a voxel facing nothing
// but a sealed hollow gets 0 as well.
std::vector<uint8_t> ValidateCubes(const MVVoxelChunk& chunk) {
  const int X = chunk.sizeX(), Y = chunk.sizeY(), Z = chunk.sizeZ();
  // A border of air round the grid, so that the outside is one connected space to flood from a corner. The flood
  // reaches every pocket that opens to the outside however winding its way is.
  const Vec3i padded(X + 2, Y + 2, Z + 2);
  const auto indexOf = [&](Vec3i p) { return (static_cast<size_t>(p.x) * padded.y + p.y) * padded.z + p.z; };
  enum : uint8_t { kAir, kVoxel, kOutside };
  std::vector<uint8_t> work(static_cast<size_t>(padded.x) * padded.y * padded.z, kAir);
  for (int x = 0; x < X; ++x) {
    for (int y = 0; y < Y; ++y) {
      for (int z = 0; z < Z; ++z) {
        // Shifted by one on each axis to make room for the border.
        if (chunk.Get(x, y, z) != 0) work[indexOf({x + 1, y + 1, z + 1})] = kVoxel;
      }
    }
  }
  // An explicit stack instead of recursion, as a large grid could exhaust the call stack.
  std::vector<Vec3i> open{{0, 0, 0}};
  work[0] = kOutside;
  while (!open.empty()) {
    const Vec3i cell = open.back();
    open.pop_back();
    for (size_t side = 0; side < kVoxFaceNeighborCount; ++side) {
      const Vec3i next = cell + kVoxNeighborOffsets[side];
      if (next.x < 0 || next.y < 0 || next.z < 0 || next.x >= padded.x || next.y >= padded.y || next.z >= padded.z) {
        continue;
      }
      uint8_t& state = work[indexOf(next)];
      if (state != kAir) continue;
      // Marked when pushed rather than when popped, so no cell enters the stack twice.
      state = kOutside;
      open.push_back(next);
    }
  }
  std::vector<uint8_t> result(chunk.voxels.size(), 0);
  for (int x = 0; x < X; ++x) {
    for (int y = 0; y < Y; ++y) {
      for (int z = 0; z < Z; ++z) {
        const Vec3i cell(x + 1, y + 1, z + 1);
        if (work[indexOf(cell)] != kVoxel) continue;
        for (size_t side = 0; side < kVoxFaceNeighborCount; ++side) {
          // Needs no bounds test, because the border gives every voxel a neighbour cell on each
          // face.
          if (work[indexOf(cell + kVoxNeighborOffsets[side])] == kOutside) {
            result[chunk.IndexOf(x, y, z)] = chunk.Get(x, y, z);
            break;
          }
        }
      }
    }
  }
  return result;
}

std::vector<VoxCubeData> CreateIndividualVoxelCubes(const MVMainChunk& chunk, const VoxDLL::ColorSettings& settings,
                                                    float sizePerVox, std::vector<int>* cubeAtOut) {
  return CreateIndividualVoxelCubes(chunk, settings, Vec3(CubeOrigin(chunk.voxelChunk)), sizePerVox, cubeAtOut);
}

// Works in two passes over the grid's content: the first creates the cubes, the second links them.
// Enclosed cells get a cube too, but it is blocked and has no neighbour list.
std::vector<VoxCubeData> CreateIndividualVoxelCubes(const MVMainChunk& chunk, const VoxDLL::ColorSettings& settings,
                                                    Vec3 origin, float sizePerVox, std::vector<int>* cubeAtOut) {
  const MVVoxelChunk& grid = chunk.voxelChunk;
  const std::vector<uint8_t> visible = ValidateCubes(grid);
  std::array<int, 256> numberOf{};  // Of each colour index, from 1.
  for (size_t index = 1; index < numberOf.size(); ++index) {
    // Shifted by one so that white, numbered -1, becomes 0 and the first numbered colour becomes
    // 1. Working it out per palette entry saves a lookup for each cube.
    numberOf[index] = settings.GetNumberByColor(chunk.palatte[index - 1]) + 1;
  }
  std::vector<int> cubeAt(grid.voxels.size(), -1);
  std::vector<VoxCubeData> cubes;
  cubes.reserve(grid.voxels.size() - std::ranges::count(grid.voxels, 0));
  // This nesting, y then x then z, fixes the creation order. cubeAt and the neighbour lists hold
  // places in it, so the cubes must not be reordered afterwards.
  for (int y = 0; y < grid.sizeY(); ++y) {
    for (int x = 0; x < grid.sizeX(); ++x) {
      for (int z = 0; z < grid.sizeZ(); ++z) {
        const uint8_t index = grid.Get(x, y, z);
        if (index == 0) continue;
        VoxCubeData& cube = cubes.emplace_back();
        cube.X = x;
        cube.Y = y;
        cube.Z = z;
        // The half moves from a cell's corner to its middle: cell (2, 0, 0) with origin (1, 0, 0)
        // and size 1 lands at (1.5, 0.5, 0.5).
        cube.LocalPosition = (Vec3(x, y, z) - origin + 0.5f) * sizePerVox;
        cube.PaletteIndex = index;
        cube.Color = chunk.palatte[index - 1];
        cube.ColorIndex = numberOf[index];
        cube.IsCubeBlocked = visible[grid.IndexOf(x, y, z)] == 0;
        for (size_t type = 0; type < kVoxNeighborCount; ++type) {
          const Vec3i next = Vec3i(x, y, z) + kVoxNeighborOffsets[type];
          // Cells at the edge ask for neighbours beyond the grid, so Get has to answer 0 there.
          // The linking pass relies on it, as it indexes each side that is not open without a
          // bounds test.
          cube.OpenSides[type] = grid.Get(next.x, next.y, next.z) == 0;
        }
        cubeAt[grid.IndexOf(x, y, z)] = static_cast<int>(cubes.size() - 1);
      }
    }
  }
  // A separate pass, because a neighbour may be created after the cube itself and its place is
  // known only once the first pass is done.
  for (VoxCubeData& cube : cubes) {
    if (cube.IsCubeBlocked) continue;
    cube.Neighbors.reserve(std::ranges::count(cube.OpenSides, false));
    for (size_t type = 0; type < kVoxNeighborCount; ++type) {
      if (cube.OpenSides[type]) continue;
      const Vec3i next = Vec3i(cube.X, cube.Y, cube.Z) + kVoxNeighborOffsets[type];
      // A side that is not open holds a filled cell, so the place found here is a real cube and
      // not -1.
      cube.Neighbors.push_back({static_cast<VoxCubeNeighborType>(type), cubeAt[grid.IndexOf(next.x, next.y, next.z)]});
    }
  }
  if (cubeAtOut) *cubeAtOut = std::move(cubeAt);
  return cubes;
}

}  // namespace dotloom::MVImporter
