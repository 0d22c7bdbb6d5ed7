// Turns touches on the meta world into pans, pinches, wheel zooms and plain taps. Its state and events are shared by
// every instance, so whoever listens stops listening when its scene ends.
#pragma once

#include "base/event.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"

namespace dotloom {

class MetaInputReceiver final : public Component,
                                public PointerDownHandler,
                                public PointerUpHandler,
                                public DragHandler,
                                public ScrollHandler {
 public:
  enum class TapState { None = 0, Down = 1, Drag = 2, Multitouch = 3 };

  static inline Event<> ChangeTapMode;      // At each change of the state, but a pinch that falls to one finger.
  static inline Event<Vec3> PointerUp;      // A press without a drag ended.
  static inline Event<Vec2> PointerDrag;    // One finger moved, in screen pixels.
  static inline Event<> PointerMultitouch;  // A pinch ended.
  static inline Event<float> ZoomKoef;      // A pinch step: the new finger distance over the previous one.
  static inline Event<Vec2> ZoomPos;        // A pinch step's movement, in screen pixels.
  static inline Event<Vec2> Scroll;         // The wheel.

  static TapState CurrentTapState() { return s_state; }
  static bool Interactable() { return _interactable; }
  static void SetInteractable(bool interactable) { _interactable = interactable; }
  // Forgets the state, as a new scene does.
  static void Reset();

  // The gestures, by the pointer's position and the fingers' positions that are down (the first two count).
  static void FrameCheck(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second);
  static void Down(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second);
  static void DragStep(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second);
  static void Up(Vec2 pointer);
  static void Wheel(Vec2 delta);

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  static void SetState(TapState state);
  // Starts a pinch when two fingers are down.
  static bool TwoFingerCheck(int fingersDown, Vec2 pointer, Vec2 first, Vec2 second);

  static inline TapState s_state = TapState::None;
  static inline bool _interactable = false;
  static inline Vec2 s_previous{0};
  static inline Vec3 s_pressPosition{0};
  static inline float s_previousDistance = 0;
};

}  // namespace dotloom
