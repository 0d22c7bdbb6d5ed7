/*
 * Finds the portrait screen inside a window and converts points by scaling to pixels, shifting by
 * the screen's origin and flipping y; ToWindow undoes these steps in reverse.
 */
#include "engine/platform/window_geometry.h"

namespace dotloom {
namespace {

constexpr float kWidestAspect = 3.0f / 4;
constexpr float kScreenHeightInches = 6;

}  // namespace

Vec2i WindowGeometry::ScreenSize() const {
  // 1600 x 900 pixels give a 675 x 900 screen, whose origin is 462 pixels from the left.
  return {Clamp(FloorToInt(pixels.y * kWidestAspect), 1, pixels.x), pixels.y};
}

Vec2i WindowGeometry::ScreenOrigin() const { return (pixels - ScreenSize()) / 2; }

float WindowGeometry::Dpi() const { return pixels.y / kScreenHeightInches; }

Vec2 WindowGeometry::ToScreen(Vec2 windowPoint) const {
  const Vec2 pixel = windowPoint * Vec2(pixels) / Vec2(points);
  return {pixel.x - ScreenOrigin().x, pixels.y - pixel.y};
}

Vec2 WindowGeometry::ToWindow(Vec2 screenPoint) const {
  return Vec2(screenPoint.x + ScreenOrigin().x, pixels.y - screenPoint.y) * Vec2(points) / Vec2(pixels);
}

}  // namespace dotloom
