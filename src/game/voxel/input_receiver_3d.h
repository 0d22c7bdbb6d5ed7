// Turns the pointer events of the 3D workspace into camera moves and colouring: a tap colours the cube under the
// finger, a one-finger drag turns the model, two fingers pinch-zoom and pan, the wheel zooms about the pointer, and
// a long press (or, with simple swipe, a drag that starts on a cube of the chosen colour) paints every cube the
// finger passes while the magnifier follows it.
#pragma once

#include <limits>
#include <optional>
#include <string>

#include "engine/tasks/task.h"
#include "game/coloring/board_pointer_receiver.h"

namespace dotloom {

class CameraManager3D;
class NumberColoring3D;

class InputReceiver3D final : public BoardPointerReceiver {
 public:
  static constexpr float m_longTapTime = kLongTapSeconds;
  static constexpr float kTurnDegrees = 180;
  static constexpr float kTurnSlowing = 0.6f;
  static constexpr float kWheelStep = 1.1f;
  static constexpr float kNoDistance = kZoomEpsilon;
  static constexpr double kNoDownTime = -std::numeric_limits<double>::infinity();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;
  // "zoom_out" when the fingers ended closer than they started; resets both distances.
  std::string GetAnalyticsParm();

  TapState CurrentTapState() const { return m_state; }

  // cameraManager, coloringManager
  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

  bool CheckMultitouch();
  bool LongTapPassed();
  void EndBrush();
  void Turn(Vec2 pointer);
  void Pinch(Vec2 pointer);
  void Paint(const PointerEvent& event);
  // Colours the cubes of the chosen number from one point to another, the second included.
  void PaintAlong(Vec2 from, Vec2 to);
  void ZoomAbout(Vec2 screenPoint, float newSize);
  void OnColorPixel(bool right);
  Task<> WarmUpLoupe();

  TapState m_state = TapState::None;
  double m_downTime = kNoDownTime;
  std::optional<PointerEvent> _lastEventData;  // Of the press, until the finger lifts.
  bool m_firstLongTapListened = false;
  Handle<CameraManager3D> m_cameraManager;
  Handle<NumberColoring3D> m_coloringManager;
};

}  // namespace dotloom
