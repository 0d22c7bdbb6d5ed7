/*
 * Builds .vox bytes from the inside out: contents come first, because a chunk's header states its
 * length ahead of its data. SIZE, XYZI and RGBA are then joined as the children of MAIN, which has
 * no content of its own. A coordinate is stored in one byte, so a side must not exceed 256.
 */
#include "game/voxel/import/vox_writer.h"

namespace dotloom {
namespace {

constexpr int32_t kFormatVersion = 150;

class ChunkWriter {
 public:
  void Id(std::string_view id) { m_bytes.insert(m_bytes.end(), id.begin(), id.end()); }
  void Int(int32_t value) {
    // Lowest byte first, whatever the machine's own byte order: 150 becomes 96 00 00 00 in hex.
    for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> shift));
  }
  void Byte(uint8_t value) { m_bytes.push_back(value); }
  // A chunk without children.
  void Chunk(std::string_view id, const Bytes& content) {
    Id(id);
    Int(static_cast<int32_t>(content.size()));
    Int(0);
    m_bytes.insert(m_bytes.end(), content.begin(), content.end());
  }
  Bytes& Result() { return m_bytes; }

 private:
  Bytes m_bytes;
};

}  // namespace

Bytes WriteVox(const MVVoxelChunk& grid, const VoxPalette& palette) {
  ChunkWriter size;
  size.Int(grid.sizeX());
  size.Int(grid.sizeZ());
  size.Int(grid.sizeY());

  ChunkWriter voxels;
  // Holds the place of the voxel count, which is known after the loop and then overwrites these
  // first four bytes.
  voxels.Int(0);
  int32_t count = 0;
  for (int x = 0; x < grid.sizeX(); ++x) {
    for (int y = 0; y < grid.sizeY(); ++y) {
      for (int z = 0; z < grid.sizeZ(); ++z) {
        if (grid.Get(x, y, z) == 0) continue;
        // Cell (1, 2, 3) with colour index 7 becomes the bytes 1, 3, 2, 7.
        for (const int axis : {x, z, y}) voxels.Byte(static_cast<uint8_t>(axis));
        voxels.Byte(grid.Get(x, y, z));
        ++count;
      }
    }
  }
  for (int i = 0; i < 4; ++i) voxels.Result()[i] = static_cast<uint8_t>(uint32_t(count) >> (8 * i));

  ChunkWriter colors;
  for (const Color& entry : palette) {
    const Color32 rgba = entry.ToBytes();
    for (const uint8_t channel : {rgba.r, rgba.g, rgba.b, rgba.a}) colors.Byte(channel);
  }

  ChunkWriter children;
  children.Chunk("SIZE", size.Result());
  children.Chunk("XYZI", voxels.Result());
  children.Chunk("RGBA", colors.Result());

  ChunkWriter file;
  file.Id("VOX ");
  file.Int(kFormatVersion);
  file.Id("MAIN");
  file.Int(0);
  file.Int(static_cast<int32_t>(children.Result().size()));
  Bytes bytes = std::move(file.Result());
  bytes.insert(bytes.end(), children.Result().begin(), children.Result().end());
  return bytes;
}

}  // namespace dotloom
