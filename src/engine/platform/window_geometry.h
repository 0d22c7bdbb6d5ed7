// Where the game's screen lies in a window, and how the window's points map onto it.
#pragma once

#include "base/math.h"

namespace dotloom {

// Window points count from the top left, in the desktop's units; screen points are pixels from the bottom left.
struct WindowGeometry {
  Vec2i points{1};
  Vec2i pixels{1};  // More than the points on a high-density display.

  // The whole window, or its middle when it is wider than 3:4.
  Vec2i ScreenSize() const;
  Vec2i ScreenOrigin() const;
  // The screen counts as a phone's whatever its size, so that gestures keep their proportion to the picture.
  float Dpi() const;

  Vec2 ToScreen(Vec2 windowPoint) const;
  Vec2 ToWindow(Vec2 screenPoint) const;
};

}  // namespace dotloom
