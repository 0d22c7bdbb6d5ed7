/*
 * Runs a small state machine around the static CurrentTapState: a press enters Down, the first
 * drag settles what the press becomes, and later drags and the release act on that state. The
 * board, camera and session are looked up afresh for each use, so a missing one skips its own
 * step. m_mousePrev holds the press point until the long-tap check has read it, and afterwards the
 * last pointer position for camera moves. A release does the closing work of its state and then
 * returns to None.
 */
#include "game/coloring/session/input_receiver.h"

#include <cmath>

#include "base/clock.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/game_helper.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(InputReceiver)

namespace {

using Brush = ColorizationModeModel::BrushType;

void SetBrush(Brush brush) {
  if (WorkbookModel* model = WorkbookModel::Instance()) model->colorizationModeModel.SetCurrentSpaceType(brush);
}

// Colours every cell of the current number between two points of a stroke, `to` included and `from` not, however
// fast the finger moved.
void ColourAlong(NumberColoring& board, Vec2 from, Vec2 to) {
  const Vec2 d = to - from;
  // Steps of at most a pixel along the longer axis; a touch reports fractions of a pixel, so n need not be whole.
  const float n = std::max({1.0f, std::abs(d.x), std::abs(d.y)});
  // A move of (3.5, 1) gives n = 3.5, so k runs from 1 to 3 and clicks 2/7, 4/7 and 6/7 of the way
  // before `to` is clicked below. A move of a pixel or less has n = 1 and clicks `to` alone.
  for (int k = 1; static_cast<float>(k) < n; ++k) board.TryClickPixel(from + d * (static_cast<float>(k) / n), true);
  board.TryClickPixel(to, true);
}

// Needs two touches: the list is indexed without a check, so callers test TouchCount first.
float TouchDistance() {
  const auto& touches = Input::Touches();
  return glm::length(touches[0].position - touches[1].position);
}

}  // namespace

NewWorkbookManager* InputReceiver::Session() const { return NewWorkbookManager::Instance().Get(); }

NumberColoring* InputReceiver::Board() const {
  NewWorkbookManager* session = Session();
  return session ? session->GetNumberColoring() : nullptr;
}

NumberColoring* InputReceiver::ReadyBoard() const {
  NumberColoring* board = Board();
  // Until the deferred start has built the counts, the board must not hear of a tap.
  return board && board->Initialized() ? board : nullptr;
}

CameraManager* InputReceiver::Camera() const {
  NewWorkbookManager* session = Session();
  return session ? session->GetCameraManager().Get() : nullptr;
}

// Old and new state are not compared, so listeners also hear of a state that is set again to the
// same value.
void InputReceiver::SetState(TapState state, bool announce) {
  CurrentTapState = state;
  if (announce) ChangeTapMode.Raise();
}

void InputReceiver::OnFirstFrame() {
  NumberColoring* board = Board();
  if (!board) return;
  if (!AppData::isFirstLongtap.Get()) {
    board->OnColorPixel.Add(this, &InputReceiver::SendEventFirstLongTap);
    m_firstStrokeListened = true;
  }
  board->OnColorPixel.Add(this, &InputReceiver::ResetDoubleTapTimer);
}

void InputReceiver::OnDestroy() {
  if (NumberColoring* board = Board()) {
    board->OnColorPixel.Remove(this, &InputReceiver::SendEventFirstLongTap);
    board->OnColorPixel.Remove(this, &InputReceiver::ResetDoubleTapTimer);
  }
}

// A second finger can land without a drag event, so the two-finger check also runs here each frame
// while no gesture has claimed the touch. The reset at zero touches ends a pinch whose release did
// not arrive through OnPointerUp.
void InputReceiver::OnUpdate() {
  if (CurrentTapState == TapState::None || CurrentTapState == TapState::Down) {
    CheckMultitouch();
  } else if (CurrentTapState == TapState::Multitouch && Input::TouchCount() == 0) {
    SetState(TapState::None);
  }
}

// Undoes the magnifier and the plural brush that CheckLongTap switched on. The tap state is left
// to the caller.
void InputReceiver::EndStroke() {
  if (CameraManager* camera = Camera()) camera->SwitchLoupeOnOff(false);
  SetBrush(Brush::Singular);
}

bool InputReceiver::CheckMultitouch() {
  if (Input::TouchCount() < 2) return false;
  // The present distance and pointer become the base of the next zoom and move, so the view does
  // not jump when the second finger lands.
  m_touchesDelta = TouchDistance();
  m_mousePrev = Input::PointerPosition();
  if (CurrentTapState == TapState::BrushMode) EndStroke();
  SetState(TapState::Multitouch);
  return true;
}

void InputReceiver::OnPointerDown(PointerEvent&) {
  indexTap = 0;
  if (CheckMultitouch()) return;
  if (CurrentTapState == TapState::BrushMode) EndStroke();
  SetState(TapState::Down);
  m_downTime = Clock::UtcNow();
  m_mousePrev = Input::PointerPosition();
}

// Returns true once a stroke has begun. With simple swipe on, either the press point or the
// present pointer must lie on a correct pixel; otherwise the press must have lasted longer than
// m_longTapTime.
bool InputReceiver::CheckLongTap() {
  NumberColoring* board = Board();
  if (!board) return false;
  const Vec2 pointer = Input::PointerPosition(), press = m_mousePrev;
  if (AppData::SimpleSwipeEnabled.Get()) {
    // The drag moves the camera however long the press lasted.
    if (!board->IsCorrectPixelForLongtap(press) && !board->IsCorrectPixelForLongtap(pointer)) return false;
  } else if (m_downTime == DateTime::Min() || (Clock::UtcNow() - m_downTime).TotalSeconds() <= m_longTapTime) {
    return false;
  }
  SetBrush(Brush::Plural);
  // The state has to be BrushMode before any cell is coloured below, because SendEventFirstLongTap
  // reports in that state alone.
  SetState(TapState::BrushMode);
  if (CameraManager* camera = Camera()) {
    camera->SwitchLoupeOnOff(true);
    camera->UpdateLoupe(pointer);
  }
  board->NotifyLongtapStarted();
  // The pointer has gone past the drag threshold, which on a close view can be more than a cell: the stroke begins
  // where it was pressed.
  NewWorkbookManager* session = Session();
  if (ReadyBoard() && !(session && session->IsBlockedInput)) {
    // ColourAlong leaves out its starting point, so the pressed cell is clicked on its own first.
    board->TryClickPixel(press, true);
    ColourAlong(*board, press, pointer);
  }
  return true;
}

void InputReceiver::MoveCamera(Vec2 position) {
  if (CameraManager* camera = Camera()) camera->Move(position - m_mousePrev);
  m_mousePrev = position;
}

void InputReceiver::OnDrag(PointerEvent& event) {
  NewWorkbookManager* session = Session();
  switch (CurrentTapState) {
    case TapState::Down:
      if (!CheckMultitouch() && CheckLongTap()) return;
      if (CurrentTapState == TapState::Multitouch || CurrentTapState == TapState::Down) SetState(TapState::Drag);
      return;
    case TapState::Drag:
      if (!session || !session->IsBlockedInput) MoveCamera(Input::PointerPosition());
      return;
    case TapState::Multitouch: {
      if (session && session->IsBlockedZoomInput()) return;
      if (Input::TouchCount() < 2) {
        CurrentTapState = TapState::None;
        return;
      }
      const float d = TouchDistance();
      // The first distance of a pinch is kept as the start and later ones overwrite the next;
      // OnPointerUp compares the two to name the direction. A value near zero means no start has
      // been taken yet.
      if (std::abs(startZoomDistance) < kZoomEpsilon) {
        startZoomDistance = d;
      } else {
        nextZoomDistance = d;
      }
      // The zoom is relative to the last step: fingers going from 200 to 220 pixels apart give
      // 1.1. The test for a positive distance prevents a division by zero.
      if (CameraManager* camera = Camera(); camera && m_touchesDelta > 0) camera->ChangeZoom(d / m_touchesDelta);
      m_touchesDelta = d;
      MoveCamera(Input::PointerPosition());
      if (session) session->TryToZoomEventOnDoubleTapTutorial();
      return;
    }
    case TapState::BrushMode: {
      // While input is blocked the stroke colours nothing, but the magnifier still follows the finger.
      NumberColoring* board = ReadyBoard();
      if (board && !(session && session->IsBlockedInput)) {
        // The stretch starts where the previous drag event ended, so successive stretches join
        // without a gap.
        ColourAlong(*board, event.position - event.delta, event.position);
      }
      if (CameraManager* camera = Camera()) camera->UpdateLoupe(event.position);
      return;
    }
    case TapState::None: return;
  }
}

void InputReceiver::Tap(Vec2 position) {
  NewWorkbookManager* session = Session();
  NumberColoring* board = ReadyBoard();
  if (!board || (session && session->IsBlockedDoubleTapInput)) return;
  Vec2 tap = position;
  if (AbColorSwitcher::Instance().IsEnabled()) {
    const float now = static_cast<float>(Time::Now());
    const Vec2 first{_firstTapPosition.x, _firstTapPosition.y};
    // With the threshold at 0.5 s, taps at 10.0 and 10.4 form a pair and taps at 10.0 and 10.6 do
    // not. When the colour switches, the click goes to the cell tapped first.
    if (board->IsCorrectPixelForDoubleTap(first) && now - _lastTapTime <= _doubleTapThreshold) {
      if (board->TryChangeColorOnDoubleTap(tap, first)) tap = first;
    }
    _firstTapPosition = {tap.x, tap.y, 0};
    // Stored before the click below, so that ResetDoubleTapTimer can clear it when that click
    // colours a cell rightly.
    _lastTapTime = now;
  }
  // Blocked input withholds the click but not the colour switch above, which has its own block.
  if (session && session->IsBlockedInput) return;
  board->TryClickPixel(tap, false);
  board->OnPointerUp();
}

void InputReceiver::OnPointerUp(PointerEvent&) {
  NumberColoring* board = ReadyBoard();
  switch (CurrentTapState) {
    case TapState::BrushMode: {
      AnalyticsManager::Instance().TryEventLongTap();
      NewWorkbookManager* session = Session();
      if (board && !(session && session->IsBlockedInput)) {
        board->TryClickPixel(Input::PointerPosition(), true);
        board->OnPointerUp();
      }
      // Outside the board test, so the brush and magnifier are reset even when input is blocked or
      // the board is not ready.
      SetBrush(Brush::Singular);
      if (CameraManager* camera = Camera()) camera->SwitchLoupeOnOff(false);
      GameHelper::ClearDirection2();
      break;
    }
    case TapState::Multitouch: {
      NewWorkbookManager* session = Session();
      if (session && session->GetImageInfo()) {
        // A start of 300 and an end of 200 leave 100, a zoom out; equal distances count as a zoom
        // in.
        const char* type = startZoomDistance - nextZoomDistance > 0 ? "zoom_out" : "zoom_in";
        AnalyticsManager::Instance().GamescreenZoom(type, "gesture", *session->GetImageInfo());
      }
      startZoomDistance = nextZoomDistance = 0;
      if (CameraManager* camera = Camera()) camera->EndZoom();
      break;
    }
    case TapState::Down: Tap(Input::PointerPosition()); break;
    case TapState::Drag:
    case TapState::None: break;
  }
  SetState(TapState::None);
}

void InputReceiver::OnScroll(PointerEvent& event) {
  NewWorkbookManager* session = Session();
  if (session && session->IsBlockedZoomInput()) return;
  if (CameraManager* camera = Camera()) camera->Scroll(event.scrollDelta.y);
  if (session) session->TryToZoomEventOnDoubleTapTutorial();
}

void InputReceiver::ResetDoubleTapTimer(bool right) {
  if (right) _lastTapTime = 0;
}

void InputReceiver::SendEventFirstLongTap(bool) {
  ++indexTap;
  // Cells are counted from the press, rightly coloured or not: the first call makes the count 1
  // and returns, the second reports. The saved flag then keeps the report from being sent again.
  if (indexTap < kFirstStrokeCells || CurrentTapState != TapState::BrushMode || AppData::isFirstLongtap.Get()) return;
  AppData::isFirstLongtap.Set(true);
  AnalyticsManager::Instance().SendFirstLongtap();
  if (NumberColoring* board = Board()) board->OnColorPixel.Remove(this, &InputReceiver::SendEventFirstLongTap);
}

void InputReceiver::OnPause(bool paused) {
  if (!paused) return;
  if (CurrentTapState == TapState::BrushMode) {
    SetState(TapState::None);
    EndStroke();
  }
  // A press from before the pause never becomes a stroke by time.
  m_downTime = DateTime::Min();
}

}  // namespace dotloom
