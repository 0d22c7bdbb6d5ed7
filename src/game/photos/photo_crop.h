// The arithmetic of framing a photo: the square crop in the photo's normalised space, its zoom and drag, the pixels
// it covers, the quality's picture size and colour count, and the nearest-neighbour scaling, turning and cutting of
// pixels that the creation window and the camera apply. No widget and no texture: plain values, tested alone.
#pragma once

#include <vector>

#include "base/color.h"
#include "base/math.h"

namespace dotloom {

struct PixelRect;

namespace PhotoCrop {

inline constexpr float kMinZoom = 1;
inline constexpr float kMaxZoom = 5;
inline constexpr int kMaxPhotoSide = 1024;     // A camera photo's longer side, before any crop.
inline constexpr float kCellsPerQuality = 40;  // The picture's side in cells is trunc(40 × quality).
inline constexpr int kMinColorLimit = 30;
inline constexpr int kColorLimitSpan = 69;  // Up to 99 colours at the slider's maximum.
inline constexpr float kWheelZoomStep = 1.1f;

// x, y is the lower left corner, in 0..1 of the photo's width and height.
struct Rect {
  float x = 0, y = 0, width = 1, height = 1;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  void SetCenter(Vec2 center) {
    x = center.x - width / 2;
    y = center.y - height / 2;
  }
  bool IsWhole() const { return x == 0 && y == 0 && width == 1 && height == 1; }
  bool operator==(const Rect&) const = default;
};

// Moves the crop back inside the photo: left, right, bottom, top, in that order.
Rect CheckBorders(Rect crop);
// The square of side min(W, H) / zoom around the crop's present centre, kept inside. The zoom is clamped first.
Rect UpdateTextureScale(Rect crop, float& zoom, int width, int height);
// A drag of (dx, dy) window pixels moves the photo under the crop; the canvas's pixel width scales both axes.
Rect Drag(Rect crop, Vec2 delta, float canvasWidth);
// The square of photo pixels the crop covers; the whole photo for the whole crop.
PixelRect CropPixels(Rect crop, int width, int height);

// The picture's side in cells for a quality.
int PictureSide(float quality);
// 30 colours at the slider's minimum, 99 at its maximum.
int ColorLimit(float quality, float sliderMin, float sliderMax);
// A photo's size with its longer side brought down to maxSide, keeping its aspect; unchanged when it fits.
Vec2i CappedSize(int width, int height, int maxSide = kMaxPhotoSide);

// Pixels are rows bottom first, as textures keep them.
struct Pixels {
  int width = 0, height = 0;
  std::vector<Color32> data;
};
// Nearest-neighbour scaling, sampling each target pixel's centre.
Pixels PointScale(const Pixels& source, int width, int height);
// Turns by a quarter `times` times, anticlockwise unless clockwise.
Pixels Rotate(const Pixels& source, int times, bool clockwise);
// The centred square of side min(width, height), its origin at the integer halves of the margins.
PixelRect CentredSquare(int width, int height);

// The angle by which a camera's picture is turned on screen for the rotation the camera reports.
int OutputAngle(int videoRotation);

}  // namespace PhotoCrop

}  // namespace dotloom
