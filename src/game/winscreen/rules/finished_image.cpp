/*
 * Builds the square image on the CPU, one output pixel at a time, by sampling the layers at the
 * same point of the crop and blending them from the bottom up. The order matters: grey picture,
 * then colouring, then filter.
 */
#include "game/winscreen/rules/finished_image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace dotloom {

namespace {

// How far an uncoloured cell is lifted towards white, so that the coloured ones stand out.
constexpr float kGreyLift = 0.45f;

Color Sample(const Texture& texture, float u, float v, bool repeat) {
  float x = u * texture.Width();
  float y = v * texture.Height();
  if (repeat) {
    // Floor wraps negative positions too: -1 in a texture 8 wide becomes 7.
    x = x - std::floor(x / texture.Width()) * texture.Width();
    y = y - std::floor(y / texture.Height()) * texture.Height();
  }
  // A coordinate of exactly 1 lands one past the last pixel, so it is held to the edge.
  const int px = std::clamp(static_cast<int>(x), 0, texture.Width() - 1);
  const int py = std::clamp(static_cast<int>(y), 0, texture.Height() - 1);
  return Color(texture.GetPixel(px, py));
}

Color Over(Color base, Color top) {
  return {base.r + (top.r - base.r) * top.a, base.g + (top.g - base.g) * top.a, base.b + (top.b - base.b) * top.a, 1};
}

}  // namespace

Color GreyOf(Color picture) {
  // Black becomes 0.45, a grey of 0.5 becomes 0.725, and white stays 1.
  const float lifted = picture.Grayscale() + (1 - picture.Grayscale()) * kGreyLift;
  return {lifted, lifted, lifted, 1};
}

Bitmap ComposeFinishedImage(const FinishedImageLayers& layers, int size) {
  Bitmap image = Bitmap::Filled(size, size, Color::White().ToBytes());
  if (!layers.Result) return image;
  const Rect& crop = layers.Crop;
  // Both counts must be positive; otherwise the result's own size in pixels is used.
  const bool ownCells = layers.FilterCells.x > 0 && layers.FilterCells.y > 0;
  const float cellsAcross = ownCells ? layers.FilterCells.x : static_cast<float>(layers.Result->Width());
  const float cellsDown = ownCells ? layers.FilterCells.y : static_cast<float>(layers.Result->Height());
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The half moves the sample to the pixel's centre: at size 4 with a full crop, the first
      // column reads 0.125.
      const float u = crop.x + (x + 0.5f) / size * crop.width;
      const float v = crop.y + (y + 0.5f) / size * crop.height;
      Color color = Color::White();
      if (layers.Picture && !layers.HidePicture) color = GreyOf(Sample(*layers.Picture, u, v, false));
      color = Over(color, Sample(*layers.Result, u, v, false));
      if (layers.Filter) {
        // The filter repeats once a cell.
        const Color tile = Sample(*layers.Filter, u * cellsAcross, v * cellsDown, true);
        color = Over(color, tile);
      }
      image.At(x, y) = color.ToBytes();
    }
  }
  return image;
}

}  // namespace dotloom
