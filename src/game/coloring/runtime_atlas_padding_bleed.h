#pragma once

#include <vector>

#include "engine/render/texture.h"

namespace dotloom {

// Copies the edge pixels of packed images into the padding around them, so that sampling at an edge never reads a
// neighbour. Blocks that would start before the atlas wrap round to its other side.
class RuntimeAtlasPaddingBleed {
 public:
  static void BleedEdges(Texture& atlas, int padding, const std::vector<PixelRect>& rects);
  static int OffsetPos(int pos, int offset, int max);
};

}  // namespace dotloom
