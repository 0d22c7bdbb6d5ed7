// A grid of pixels, top row first, as image files have them.
#pragma once

#include <vector>

#include "base/color.h"

namespace dotloom::bake {

constexpr Color32 kWhite{255, 255, 255, 255};

struct Raster {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  Raster(int w, int h, Color32 fill = {}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Color32& At(int x, int y) { return pixels[y * width + x]; }
  // Clear outside the grid.
  Color32 Get(int x, int y) const { return Contains(x, y) ? pixels[y * width + x] : Color32{}; }

  // Copies the pixels of `top` that are not clear, with its top left corner at (left, upper).
  void Draw(const Raster& top, int left, int upper) {
    for (int y = 0; y < top.height; ++y) {
      for (int x = 0; x < top.width; ++x) {
        if (top.Get(x, y).a != 0 && Contains(left + x, upper + y)) At(left + x, upper + y) = top.Get(x, y);
      }
    }
  }
};

}  // namespace dotloom::bake
