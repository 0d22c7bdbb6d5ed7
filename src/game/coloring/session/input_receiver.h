// Turns touches on the board area into actions: a tap colours a cell, a drag moves the camera, a long press or a
// swipe from a colourable cell paints a stroke under the magnifier, two fingers or the wheel zoom, and a quick second
// tap on a cell of another colour switches to that colour.
#pragma once

#include "base/date_time.h"
#include "base/event.h"
#include "base/math.h"
#include "game/coloring/board_pointer_receiver.h"

namespace dotloom {

class CameraManager;
class NewWorkbookManager;
class NumberColoring;

class InputReceiver final : public BoardPointerReceiver {
 public:
  static constexpr float kDoubleTapThreshold = 0.5f;
  static constexpr int kFirstStrokeCells = 2;

  // Shared by every instance, so it outlives a scene; None whenever no finger is down.
  static inline TapState CurrentTapState = TapState::None;
  static inline Event<> ChangeTapMode;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

 private:
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

  static void SetState(TapState state, bool announce = true);
  bool CheckMultitouch();
  bool CheckLongTap();
  void EndStroke();
  void Tap(Vec2 position);
  void MoveCamera(Vec2 position);
  void SendEventFirstLongTap(bool right);
  void ResetDoubleTapTimer(bool right);
  NumberColoring* Board() const;
  NumberColoring* ReadyBoard() const;  // The board once it takes taps.
  CameraManager* Camera() const;
  NewWorkbookManager* Session() const;

  DateTime m_downTime = DateTime::Min();
  float m_longTapTime = kLongTapSeconds;
  float _lastTapTime = 0;
  float _doubleTapThreshold = kDoubleTapThreshold;
  Vec3 _firstTapPosition{0, 0, 0};
  bool m_firstStrokeListened = false;
};

}  // namespace dotloom
