/*
 * Plain calculations on crops, sizes and pixel buffers, with no state kept between calls. Zooming
 * and dragging both move a crop by its centre and finish in CheckBorders, and CropPixels then
 * turns the result into whole pixels. Crop sizes are fractions of each photo side, so a square in
 * pixels usually has unequal width and height here.
 */
#include "game/photos/photo_crop.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/texture.h"

namespace dotloom::PhotoCrop {
namespace {

constexpr int kFullTurn = 360;

}  // namespace

Rect CheckBorders(Rect crop) {
  if (crop.x < 0) crop.x -= crop.x;
  if (crop.XMax() > 1) crop.x -= crop.XMax() - 1;
  if (crop.y < 0) crop.y -= crop.y;
  if (crop.YMax() > 1) crop.y -= crop.YMax() - 1;
  return crop;
}

// Writes the clamped zoom back to the caller. An 800 × 600 photo at zoom 2 gets a crop of 0.375 ×
// 0.5, which is 300 pixels each way. The x and y set below are replaced by SetCenter.
Rect UpdateTextureScale(Rect crop, float& zoom, int width, int height) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  const Vec2 center = crop.Center();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (width > height) {
    crop = {(1 - h / w) / 2, 0, (h / w) / zoom, 1 / zoom};
  } else {
    crop = {0, (1 - w / h) / 2, 1 / zoom, (w / h) / zoom};
  }
  crop.SetCenter(center);
  return CheckBorders(crop);
}

Rect Drag(Rect crop, Vec2 delta, float canvasWidth) {
  if (canvasWidth <= 0) return crop;
  const Vec2 center = crop.Center();
  // The crop moves against the drag, so the photo follows the finger. A drag of 50 on a canvas of
  // 400 with a crop width of 0.5 shifts the centre by 0.0625.
  crop.SetCenter({center.x - delta.x * crop.width / canvasWidth, center.y - delta.y * crop.height / canvasWidth});
  return CheckBorders(crop);
}

PixelRect CropPixels(Rect crop, int width, int height) {
  if (crop.IsWhole()) return {0, 0, width, height};
  const int x = static_cast<int>(crop.x * static_cast<float>(width));
  const int y = static_cast<int>(crop.y * static_cast<float>(height));
  int side = std::min(static_cast<int>(crop.width * static_cast<float>(width)),
                      static_cast<int>(crop.height * static_cast<float>(height)));
  // Rounding may leave the square a pixel past the edge; it stays inside the photo.
  side = std::max(1, std::min({side, width - x, height - y}));
  return {x, y, side, side};
}

int PictureSide(float quality) { return std::max(1, static_cast<int>(kCellsPerQuality * quality)); }

int ColorLimit(float quality, float sliderMin, float sliderMax) {
  const float span = sliderMax - sliderMin;
  // A slider with no span counts as its minimum, which avoids dividing by zero. Halfway gives 30 +
  // 34.5, cut to 64.
  const float t = span > 0 ? std::clamp((quality - sliderMin) / span, 0.0f, 1.0f) : 0.0f;
  return static_cast<int>(static_cast<float>(kMinColorLimit) + static_cast<float>(kColorLimitSpan) * t);
}

Vec2i CappedSize(int width, int height, int maxSide) {
  if (width <= maxSide && height <= maxSide) return {width, height};
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  const float side = static_cast<float>(maxSide);
  // Taking the smaller value serves both orientations at a cap of 1024: 2048 × 1024 becomes 1024 ×
  // 512, and 1024 × 2048 becomes 512 × 1024.
  const int h = std::max(1, static_cast<int>(std::min(side, side / ratio)));
  return {std::max(1, static_cast<int>(static_cast<float>(h) * ratio)), h};
}

Pixels PointScale(const Pixels& source, int width, int height) {
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) {
    throw std::invalid_argument("a picture to scale has no pixels");
  }
  Pixels scaled{width, height, std::vector<Color32>(static_cast<size_t>(width) * height)};
  std::vector<int> columns(width);
  for (int x = 0; x < width; ++x) {
    // Integer form of the pixel centre, widened to 64 bits before multiplying. Scaling 4 columns
    // to 2 picks columns 1 and 3.
    columns[x] = std::min(source.width - 1, static_cast<int>((static_cast<int64_t>(2 * x + 1) * source.width) /
                                                             (2 * static_cast<int64_t>(width))));
  }
  for (int y = 0; y < height; ++y) {
    const int row = std::min(source.height - 1, static_cast<int>((static_cast<int64_t>(2 * y + 1) * source.height) /
                                                                 (2 * static_cast<int64_t>(height))));
    const Color32* from = source.data.data() + static_cast<size_t>(row) * source.width;
    Color32* to = scaled.data.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) to[x] = from[columns[x]];
  }
  return scaled;
}

Pixels Rotate(const Pixels& source, int times, bool clockwise) {
  // Adding 4 after the remainder handles negative counts: one clockwise quarter becomes three
  // anticlockwise ones.
  int quarters = ((clockwise ? -times : times) % 4 + 4) % 4;  // Anticlockwise quarters.
  Pixels turned = source;
  for (; quarters > 0; --quarters) {
    Pixels next{turned.height, turned.width, std::vector<Color32>(turned.data.size())};
    // With rows bottom first, an anticlockwise quarter sends (x, y) to (H - 1 - y, x).
    for (int y = 0; y < turned.height; ++y) {
      for (int x = 0; x < turned.width; ++x) {
        next.data[static_cast<size_t>(x) * next.width + (turned.height - 1 - y)] =
            turned.data[static_cast<size_t>(y) * turned.width + x];
      }
    }
    turned = std::move(next);
  }
  return turned;
}

PixelRect CentredSquare(int width, int height) {
  const int side = std::min(width, height);
  return {(width - side) / 2, (height - side) / 2, side, side};
}

// Turns a rotation into its opposite: 90 gives 270 and -90 gives 90.
int OutputAngle(int videoRotation) { return videoRotation > 0 ? kFullTurn - videoRotation : -videoRotation; }

}  // namespace dotloom::PhotoCrop
