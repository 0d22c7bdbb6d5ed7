// The arithmetic of the board camera and of what fades with its zoom. The picture lies centred at the origin with its
// longer side 2 world units long.
#pragma once

#include <algorithm>
#include <cmath>

#include "base/math.h"

namespace dotloom::board {

// Room around the picture when zoomed in, and how far both bounds sit above the origin, in world units.
constexpr float kBoundsSideMargin = 0.1f;
constexpr float kBoundsExtraHeight = 0.65f;
constexpr float kBoundsLift = 0.15f;

struct CameraBounds {
  Rect m_bounds;      // Pan bounds above zoom 1.
  Rect m_zeroBounds;  // At zoom 1 or below: the picture itself, lifted.
};

inline CameraBounds ComputeBounds(int width, int height) {
  float a = std::max(width, height) * 0.5f;
  float w = width / a, h = height / a;
  Rect zoomedIn{-w / 2 - kBoundsSideMargin, 0, w + 2 * kBoundsSideMargin, h + kBoundsExtraHeight};
  zoomedIn.y = kBoundsLift - zoomedIn.height / 2;
  return {zoomedIn, {-w / 2, -h / 2 + kBoundsLift, w, h}};
}

// Per axis: a view larger than the bounds is centred on them, else shifted inside.
inline Rect ClampRectInBounds(Rect view, const Rect& bounds) {
  auto axis = [](float& start, float size, float boundStart, float boundSize) {
    if (size > boundSize) {
      start = boundStart + boundSize / 2 - size / 2;
      return;
    }
    if (start < boundStart) start += boundStart - start;
    if (start + size > boundStart + boundSize) start -= start + size - (boundStart + boundSize);
  };
  axis(view.x, view.width, bounds.x, bounds.width);
  axis(view.y, view.height, bounds.y, bounds.height);
  return view;
}

// Raised to at least 1, then lowered to the maximum, which wins when it is below 1.
inline float ClampZoom(float zoom, float maxZoom) { return std::min(std::max(zoom, 1.0f), maxZoom); }

// The mystery cover is opaque up to the first percentage of the zoom range and gone from the second.
inline float MysteryAlpha(float zoom, float maxZoom, float minPercent, float maxPercent) {
  if (maxZoom == 1) return 1;
  float percent = (zoom - 1) * 100 / (maxZoom - 1);
  float t = (percent - minPercent) / (maxPercent - minPercent);
  return t < 0 ? 1 : 1 - std::min(t, 1.0f);
}

// The grey picture's opacity at a zoom: whole up to just above 1, gone by half the zoom range; the grid takes the rest.
inline float GreyAlpha(float zoom, float maxZoom) {
  float t = (zoom - 1 - 0.05f * (maxZoom - 1)) / (0.5f * maxZoom);
  float a = t >= 0 ? std::pow(1 - std::min(t, 1.0f), 4.0f) : 1;
  return std::clamp(a, 0.0f, 1.0f);
}

// Where a linear camera animation stands: 0 at its start, 1 at its end.
inline float AnimationShare(double now, double end, float duration) {
  return std::clamp(1 - static_cast<float>((end - now) / duration), 0.0f, 1.0f);
}

}  // namespace dotloom::board
