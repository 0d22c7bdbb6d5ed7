/*
 * Surrounds each non-empty packed rectangle with a border half the padding wide that repeats the
 * nearest edge pixel; writes that fall outside the atlas land on its opposite side.
 */
#include "game/coloring/runtime_atlas_padding_bleed.h"

#include <algorithm>

namespace dotloom {

void RuntimeAtlasPaddingBleed::BleedEdges(Texture& atlas, int padding, const std::vector<PixelRect>& rects) {
  int b = padding / 2;
  if (b == 0) return;
  int aw = atlas.Width(), ah = atlas.Height();
  auto wrap = [](int pos, int max) { return OffsetPos(pos, 0, max); };
  for (const PixelRect& r : rects) {
    if (r.IsEmpty()) continue;
    for (int k = 1; k <= b; ++k) {
      // Running past both ends while the source column is clamped fills the corners too: with b =
      // 2, x = -2 and x = -1 both copy column 0.
      for (int x = -b; x < r.width + b; ++x) {
        int sx = r.x + std::clamp(x, 0, r.width - 1);
        atlas.SetPixel(wrap(r.x + x, aw), wrap(r.y + r.height - 1 + k, ah), atlas.GetPixel(sx, r.y + r.height - 1));
        atlas.SetPixel(wrap(r.x + x, aw), wrap(r.y - k, ah), atlas.GetPixel(sx, r.y));
      }
      for (int y = 0; y < r.height; ++y) {
        atlas.SetPixel(wrap(r.x - k, aw), r.y + y, atlas.GetPixel(r.x, r.y + y));
        atlas.SetPixel(wrap(r.x + r.width - 1 + k, aw), r.y + y, atlas.GetPixel(r.x + r.width - 1, r.y + y));
      }
    }
  }
}

// Wraps once only, so pos + offset must lie in [-max, 2 * max): with max 1024, -1 gives 1023.
int RuntimeAtlasPaddingBleed::OffsetPos(int pos, int offset, int max) {
  int moved = pos + offset;
  if (moved >= max) return moved - max;
  if (moved < 0) return moved + max;
  return moved;
}
}  // namespace dotloom
