// The format's own palette: after white, every mix of six levels of red, green and blue from light to dark (black
// left out), then ramps of ten shades of red, green, blue and grey, and black last.
#include <algorithm>

#include "game/voxel/import/vox_model.h"

namespace dotloom {
namespace {

constexpr uint8_t kCubeLevels[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
constexpr uint8_t kRampLevels[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};

VoxPalette MakeDefault() {
  VoxPalette palette{};
  size_t next = 0;
  const auto add = [&](uint8_t r, uint8_t g, uint8_t b) { palette[next++] = Color(Color32{r, g, b, UINT8_MAX}); };
  for (const uint8_t r : kCubeLevels) {
    for (const uint8_t g : kCubeLevels) {
      for (const uint8_t b : kCubeLevels) {
        if (r != 0 || g != 0 || b != 0) add(r, g, b);
      }
    }
  }
  for (const uint8_t level : kRampLevels) add(level, 0, 0);
  for (const uint8_t level : kRampLevels) add(0, level, 0);
  for (const uint8_t level : kRampLevels) add(0, 0, level);
  for (const uint8_t level : kRampLevels) add(level, level, level);
  add(0, 0, 0);
  return palette;
}

}  // namespace

const VoxPalette& MVMainChunk::defaultPalatte() {
  static const VoxPalette palette = MakeDefault();
  return palette;
}

bool VoxCubeData::RenderersActive() const {
  return std::ranges::any_of(OpenSides, [](bool open) { return open; });
}

}  // namespace dotloom
