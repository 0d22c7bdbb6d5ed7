// The area that the game is drawn in: the window without its letterbox bars. Screen points are pixels from that
// area's bottom left corner.
#pragma once

#include "base/event.h"
#include "base/math.h"

namespace dotloom {

struct ScreenMetrics {
  Vec2i size{540, 960};
  float dpi = 160;
  Vec4 safeInsets;  // Pixels lost at the left, top, right and bottom.

  bool operator==(const ScreenMetrics&) const = default;
};

namespace Screen {

const ScreenMetrics& Metrics();
inline Vec2i Size() { return Metrics().size; }
inline int Width() { return Size().x; }
inline int Height() { return Size().y; }
inline float Dpi() { return Metrics().dpi; }
inline Rect Bounds() { return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())}; }
Rect SafeArea();

// For the platform. The size is at least one pixel each way.
void Set(ScreenMetrics metrics);
Event<>& Changed();

}  // namespace Screen
}  // namespace dotloom
