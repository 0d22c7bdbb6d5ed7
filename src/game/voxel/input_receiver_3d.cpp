/*
 * Runs a state machine over pointer events: a press enters Down, the first drag chooses between
 * turning and painting, and a second finger switches to pinching. OnUpdate watches the touch count
 * between events, and OnPointerUp finishes the gesture and returns to None. The handlers share
 * m_mousePrev and m_touchesDelta, the last pointer position and finger distance, which must be set
 * before the first Turn or Pinch. Whatever leaves BrushMode must also call EndBrush, which hides
 * the loupe and restores the Singular brush.
 */
#include "game/voxel/input_receiver_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/number_coloring_3d.h"

namespace dotloom {

DOTLOOM_COMPONENT(InputReceiver3D)

namespace {

using Brush = ColorizationModeModel::BrushType;

constexpr Vec2 kLoupeParking{-10000, -10000};
constexpr int kLoupeWarmFrames = 3;

void SetBrush(Brush brush) {
  if (WorkbookModel* model = WorkbookModel::Instance()) model->colorizationModeModel.SetCurrentSpaceType(brush);
}

float TouchDistance() {
  const auto& touches = Input::Touches();
  return glm::length(touches[0].position - touches[1].position);
}

void HideZoomTutorial() {
  if (TutorialManager::HasInstance()) TutorialManager::Instance().HideTutorial(TutorType::Zoom, true, false);
}

}  // namespace

void InputReceiver3D::Describe(Fields& fields) {
  fields("cameraManager", m_cameraManager)("coloringManager", m_coloringManager);
}

void InputReceiver3D::OnFirstFrame() {
  // The scene's camera and colouring, unless the scene gave others.
  if (!m_cameraManager) m_cameraManager = CameraManager3D::Instance();
  if (!m_coloringManager) m_coloringManager = NumberColoring3D::Instance();
  // Listens just until the first long stroke is reported; m_firstLongTapListened records the
  // subscription, so that OnDestroy can remove one that is still open.
  if (!AppData::isFirstLongtap.Get() && m_coloringManager) {
    m_coloringManager->OnColorPixel.Add(this, &InputReceiver3D::OnColorPixel);
    m_firstLongTapListened = true;
  }
  StartRoutine(WarmUpLoupe());
}

void InputReceiver3D::OnDestroy() {
  if (m_firstLongTapListened && m_coloringManager) {
    m_coloringManager->OnColorPixel.Remove(this, &InputReceiver3D::OnColorPixel);
  }
}

Task<> InputReceiver3D::WarmUpLoupe() {
  if (!m_cameraManager) co_return;
  m_cameraManager->UpdateLoupe(kLoupeParking.x, kLoupeParking.y);
  m_cameraManager->SwitchLoupeOnOff(true);
  for (int frame = 0; frame < kLoupeWarmFrames; ++frame) co_await NextFrame();
  m_cameraManager->UpdateLoupe(0, 0);
  m_cameraManager->SwitchLoupeOnOff(false);
}

// indexTap counts the events since the press, as OnPointerDown clears it. The report waits for at
// least the second event with the brush active, and the stored flag keeps it from being repeated.
void InputReceiver3D::OnColorPixel(bool) {
  ++indexTap;
  if (indexTap >= 2 && m_state == TapState::BrushMode && !AppData::isFirstLongtap.Get()) {
    AppData::isFirstLongtap.Set(true);
    AnalyticsManager::Instance().SendFirstLongtap();
    if (m_coloringManager) m_coloringManager->OnColorPixel.Remove(this, &InputReceiver3D::OnColorPixel);
    m_firstLongTapListened = false;
  }
}

void InputReceiver3D::EndBrush() {
  if (m_cameraManager) m_cameraManager->SwitchLoupeOnOff(false);
  SetBrush(Brush::Singular);
}

// Does more than test: with two fingers down it records their distance and the pointer, so that
// the next Pinch measures from here, and it closes a running stroke before changing state.
bool InputReceiver3D::CheckMultitouch() {
  if (Input::TouchCount() < 2) return false;
  m_touchesDelta = TouchDistance();
  m_mousePrev = Input::PointerPosition();
  if (m_state == TapState::BrushMode) EndBrush();
  m_state = TapState::Multitouch;
  return true;
}

void InputReceiver3D::OnUpdate() {
  if (m_state == TapState::Multitouch) {
    // Dropping to one finger does not leave this state here, so the remaining finger cannot start
    // turning or painting.
    if (Input::TouchCount() == 0) m_state = TapState::None;
    return;
  }
  CheckMultitouch();
}

void InputReceiver3D::OnPointerDown(PointerEvent& event) {
  indexTap = 0;
  if (CheckMultitouch()) return;
  if (m_state == TapState::BrushMode) EndBrush();
  m_state = TapState::Down;
  m_downTime = Time::UnscaledNow();
  _lastEventData = event;
  m_mousePrev = Input::PointerPosition();
}

// A true result has already entered BrushMode, shown the loupe and counted the long tap, so call
// it from Down, not as a plain query. With simple swipe the pressed position decides and time
// plays no part; otherwise the press must have lasted longer than m_longTapTime.
bool InputReceiver3D::LongTapPassed() {
  if (AppData::SimpleSwipeEnabled.Get()) {
    if (!_lastEventData || !m_coloringManager || !m_coloringManager->IsCorrectVoxel(_lastEventData->position)) {
      return false;
    }
  } else if (m_downTime == kNoDownTime || Time::UnscaledNow() - m_downTime <= m_longTapTime) {
    // kNoDownTime is minus infinity: without its own test the elapsed time would be infinite and
    // pass as a long hold.
    return false;
  }
  SetBrush(Brush::Plural);
  m_state = TapState::BrushMode;
  const Vec2 pointer = Input::PointerPosition();
  if (m_cameraManager) {
    m_cameraManager->UpdateLoupe(pointer.x, pointer.y);
    m_cameraManager->SwitchLoupeOnOff(true);
  }
  if (m_coloringManager) {
    m_coloringManager->ActivateLongTap(pointer);
    ++m_coloringManager->LongTapsUsed().Amount;
  }
  return true;
}

void InputReceiver3D::OnDrag(PointerEvent& event) {
  switch (m_state) {
    case TapState::Down:
      // A second finger drags until the next frame's check makes it a pinch; one finger drags unless it was held.
      if (CheckMultitouch() || !LongTapPassed()) {
        m_state = TapState::Drag;
      } else if (m_coloringManager && _lastEventData) {
        // The drag threshold may lie beyond the pressed cube: the stroke begins where it was pressed.
        m_coloringManager->TryTouchCube(_lastEventData->position, true, true);
        // PaintAlong leaves out its starting point, so the pressed position is touched separately
        // first.
        PaintAlong(_lastEventData->position, event.position);
      }
      // m_mousePrev is not advanced here, so the first one-finger Turn also covers the travel
      // since the press.
      return;
    case TapState::Drag: Turn(Input::PointerPosition()); break;
    case TapState::Multitouch: Pinch(Input::PointerPosition()); break;
    case TapState::BrushMode: Paint(event); return;
    case TapState::None: return;
  }
  m_mousePrev = Input::PointerPosition();
}

void InputReceiver3D::Turn(Vec2 pointer) {
  if (!m_cameraManager || !m_cameraManager->MainCamera()) return;
  const float size = m_cameraManager->MainCamera()->OrthographicSize();
  // Turning slows as the view zooms in: at half the maximum size f is 1 - 0.6 * 0.5 = 0.7, so a
  // drag across the full width gives 180 * 0.7 = 126 degrees. Both axes are divided by the width,
  // so equal finger travel gives equal turns.
  const float f = 1 - kTurnSlowing * Clamp01(1 - size / static_cast<float>(m_cameraManager->MaxOrtoSize()));
  const float width = static_cast<float>(std::max(1, Screen::Width()));
  m_cameraManager->RotateCamera((pointer.x - m_mousePrev.x) / width * kTurnDegrees * f,
                                (pointer.y - m_mousePrev.y) / width * kTurnDegrees * f);
}

void InputReceiver3D::Pinch(Vec2 pointer) {
  if (Input::TouchCount() < 2 || !m_cameraManager || !m_cameraManager->MainCamera()) return;
  const float d = TouchDistance();
  if (std::abs(startZoomDistance) < kNoDistance) startZoomDistance = d;
  nextZoomDistance = d;
  const float previous = m_touchesDelta;
  m_touchesDelta = d;
  const Handle<Camera> camera = m_cameraManager->MainCamera();
  // Both points are taken before the size changes, so the pan is measured at a single scale.
  const Vec3 before = camera->ScreenToWorld({m_mousePrev.x, m_mousePrev.y, 0});
  const Vec3 after = camera->ScreenToWorld({pointer.x, pointer.y, 0});
  // Spreading the fingers from 100 to 200 halves the size, before clamping. A zero distance skips
  // the zoom, since it would divide by zero or throw the size to its minimum.
  if (d > 0 && previous > 0) {
    m_cameraManager->ChangeOrtoSize(Clamp(camera->OrthographicSize() * previous / d,
                                          static_cast<float>(m_cameraManager->MinOrtoSize()),
                                          static_cast<float>(m_cameraManager->MaxOrtoSize())));
  }
  const Vec3 move = before - after;
  m_cameraManager->MoveCamera(move.x, move.y, move.z);
}

// Steps at most one unit along the longer axis, so that a fast move does not jump over cubes: (0,
// 0) to (4, 2) touches (1, 0.5), (2, 1), (3, 1.5), then (4, 2). The caller must have checked
// m_coloringManager.
void InputReceiver3D::PaintAlong(Vec2 from, Vec2 to) {
  const Vec2 delta = to - from;
  const float n = std::max({1.0f, std::abs(delta.x), std::abs(delta.y)});
  for (int k = 1; static_cast<float>(k) < n; ++k) {
    m_coloringManager->TryTouchCube(from + delta * (static_cast<float>(k) / n), true, true);
  }
  m_coloringManager->TryTouchCube(to, true, true);
}

void InputReceiver3D::Paint(const PointerEvent& event) {
  if (!m_coloringManager) return;
  const Vec2 pos = event.position;
  PaintAlong(pos - event.delta, pos);
  m_coloringManager->MoveLongTapCircle(pos);
  const Vec2 pointer = Input::PointerPosition();
  if (m_cameraManager) m_cameraManager->UpdateLoupe(pointer.x, pointer.y);
}

void InputReceiver3D::OnPointerUp(PointerEvent& event) {
  switch (m_state) {
    case TapState::BrushMode:
      AnalyticsManager::Instance().TryEventLongTap();
      if (m_coloringManager) {
        m_coloringManager->TryTouchCube(event.position, true, true);
        m_coloringManager->OnPointerUp();
      }
      EndBrush();
      break;
    case TapState::Multitouch: {
      const Handle<GameController> game = GameController::Instance();
      // Called even when no event can be sent, because it also clears the distances for the next
      // pinch.
      const std::string type = GetAnalyticsParm();
      if (game && game->GetImageInfo())
        AnalyticsManager::Instance().GamescreenZoom(type, "gesture", *game->GetImageInfo());
      HideZoomTutorial();
      break;
    }
    case TapState::Down:
      if (m_coloringManager) {
        m_coloringManager->TryTouchCube(event.position, false, true);
        m_coloringManager->OnPointerUp();
      }
      break;
    case TapState::Drag:
    case TapState::None: break;
  }
  _lastEventData.reset();
  m_state = TapState::None;
}

std::string InputReceiver3D::GetAnalyticsParm() {
  // From 100 to 60 is a zoom_out; equal distances, such as two zeros when no Pinch ran, give
  // zoom_in.
  const std::string type = nextZoomDistance < startZoomDistance ? "zoom_out" : "zoom_in";
  startZoomDistance = nextZoomDistance = 0;
  return type;
}

// Keeps the world point under screenPoint in place: if it reads x = 10 before the resize and 7
// after, the camera moves by +3.
void InputReceiver3D::ZoomAbout(Vec2 screenPoint, float newSize) {
  const Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : nullptr;
  if (!camera) return;
  const Vec3 first = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
  m_cameraManager->ChangeOrtoSize(newSize);
  const Vec3 second = camera->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
  const Vec3 move = first - second;
  m_cameraManager->MoveCamera(move.x, move.y, move.z);
}

void InputReceiver3D::OnScroll(PointerEvent& event) {
  HideZoomTutorial();
  const Handle<Camera> camera = m_cameraManager ? m_cameraManager->MainCamera() : nullptr;
  if (!camera) return;
  // A scroll of +1 divides the size by 1.1 and -1 multiplies it by 1.1, so opposite steps cancel
  // out within the limits.
  ZoomAbout(event.position, Clamp(camera->OrthographicSize() * std::pow(kWheelStep, -event.scrollDelta.y),
                                  static_cast<float>(m_cameraManager->MinOrtoSize()),
                                  static_cast<float>(m_cameraManager->MaxOrtoSize())));
}

void InputReceiver3D::OnPause(bool paused) {
  if (!paused) return;
  if (m_state == TapState::BrushMode) {
    m_state = TapState::None;
    EndBrush();
  }
  // Time spent paused must not count as holding, so a press already under way can no longer become
  // a timed long tap.
  m_downTime = kNoDownTime;
}

}  // namespace dotloom
