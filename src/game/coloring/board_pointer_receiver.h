// The base of the 2D and 3D board inputs: the pointer events a board listens to and the states a gesture passes
// through on its way from the first touch to the lift.
#pragma once

#include <limits>

#include "base/math.h"

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

class BoardPointerReceiver : public Component,
                             public PointerDownHandler,
                             public PointerUpHandler,
                             public DragHandler,
                             public ScrollHandler {
 public:
  enum class TapState { None = 0, Down = 1, Drag = 2, Multitouch = 3, BrushMode = 4 };

  // A press held this long turns into a stroke.
  static constexpr float kLongTapSeconds = 0.15f;
  // A pinch spread below this counts as not begun.
  static constexpr float kZoomEpsilon = 0.0001f;

 protected:
  // The fingers' spread when the pinch began and now.
  float startZoomDistance = 0;
  float nextZoomDistance = 0;
  int indexTap = 0;  // Colourings since the finger went down.
  Vec2 m_mousePrev{0, 0};
  float m_touchesDelta = std::numeric_limits<float>::lowest();
};

}  // namespace dotloom
