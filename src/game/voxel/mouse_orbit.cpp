/*
 * Reads the touches in OnUpdate and moves the node and camera to match: one finger orbits, two
 * fingers zoom or pan. A two-finger gesture is classed by comparing the directions in which the
 * fingers set off, and isZoom or isMove then holds that choice until no finger is left. A finger
 * held long enough without moving sets IsLongClick on the GameController, and orbiting stops while
 * that lasts.
 */
#include "game/voxel/mouse_orbit.h"

#include <cmath>

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "game/voxel/game_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(MouseOrbit)

namespace {

constexpr int kPairEntries = 4;
constexpr float kStartDistance = 30;
constexpr float kFullTurn = 360;

}  // namespace

void MouseOrbit::Describe(Fields& fields) { fields("target", target)("selectedCamera", selectedCamera); }

// The list holds the first finger's vertical and horizontal directions, then the second finger's.
// Agreement on either axis means a move; opposite directions on both mean a zoom. A count other
// than four, as when one finger went straight along an axis, decides nothing.
MouseOrbit::SwipeType MouseOrbit::CheckDirectional(const std::vector<Directional>& directions) {
  if (directions.size() != kPairEntries) return SwipeType::undefined;
  return directions[0] == directions[2] || directions[1] == directions[3] ? SwipeType::move : SwipeType::zoom;
}

void MouseOrbit::OnFirstFrame() {
  touchDirectional.clear();
  distance = kStartDistance;
}

void MouseOrbit::OnUpdate() {
  if (EventSystem::IsPointerOverUi(0) || EventSystem::IsPointerOverUi(1)) return;
  const auto& touches = Input::Touches();
  const Handle<GameController> game = GameController::Instance();
  if (touches.size() == 1) {
    const Touch& touch = touches[0];
    if (touch.phase == TouchPhase::Began) {
      startClickTime = Time::Now();
      isClick = true;
    }
    if (isClick && Time::Now() - startClickTime > kLongClickSeconds && game) game->IsLongClick = true;
    // Moving before the hold time is up clears isClick, so this touch cannot become a long click
    // later.
    if (touch.phase == TouchPhase::Moved && !(game && game->IsLongClick)) {
      isRotate = true;
      isClick = false;
    }
  } else {
    isRotate = isClick = false;
    if (game) game->IsLongClick = false;
  }
  if (game && game->IsLongClick) return;
  if (target && isRotate && !isZoom && !isMove && !touches.empty()) OneTouch();
  if (touches.size() == 2) {
    TwoTouches();
  } else if (touches.empty()) {
    // Cleared with no fingers left, so lifting one finger of a pinch does not let the other start
    // a turn.
    isZoom = isMove = false;
    touchDirectional.clear();
  }
  // The B key switches the camera between its two projections, to compare them.
  if (Input::KeyWentDown(Key::B) && selectedCamera) selectedCamera->SetOrthographic(!selectedCamera->IsOrthographic());
}

void MouseOrbit::OneTouch() {
  const Vec2 axis = Input::Touches()[0].delta;
  x += axis.x * xSpeedRotate * distance * kAxisScale;
  y -= axis.y * ySpeedRotate * distance * kAxisScale;
  // Wraps before clamping: -370 becomes -10, which is then held to the limits.
  if (y < -kFullTurn) y += kFullTurn;
  if (y > kFullTurn) y -= kFullTurn;
  y = Clamp(y, yMinLimit, yMaxLimit);
  GetNode()->SetLocalRotation(FromEuler({y, x, 0}));
  distance = Clamp(distance - intensTouchForMoveAndZoom * Input::WheelDelta().y, distanceMinOrto, distanceMaxOrto);
  // Eases the node back to the origin during a turn, undoing an earlier pan; the clamp keeps a
  // long frame from overshooting.
  GetNode()->SetPosition(Lerp(GetNode()->Position(), Vec3(0), Clamp01(Time::Delta() * speedToZeroMove)));
}

// Vertical travel is recorded as right or left, horizontal as up or down; CheckDirectional just
// compares them for equality. An axis without travel adds no entry.
void MouseOrbit::AppendDirections(Vec2 start, Vec2 now) {
  if (now.y > start.y) touchDirectional.push_back(Directional::right);
  if (now.y < start.y) touchDirectional.push_back(Directional::left);
  if (now.x > start.x) touchDirectional.push_back(Directional::up);
  if (now.x < start.x) touchDirectional.push_back(Directional::down);
}

void MouseOrbit::TwoTouches() {
  const Touch& a = Input::Touches()[0];
  const Touch& b = Input::Touches()[1];
  const float current = glm::length(a.position - b.position);
  // Subtracting the deltas recovers the previous positions: fingers 100 apart before and 110 now
  // give a touchDelta of +10.
  const float previous = glm::length((a.position - a.delta) - (b.position - b.delta));
  touchDelta = current - previous;
  const float frame = std::max(Time::Delta(), 1e-6f);
  speedTouch0 = glm::length(a.delta) / frame;
  speedTouch1 = glm::length(b.delta) / frame;
  // Once the gesture is decided no directions are added, so the list stays at four entries and
  // CheckDirectional keeps giving the same answer.
  if (isZoom || isMove) return ZommOrMove(touchDelta / kZoomDivisor);
  // Either finger landing resets both starts, so travel made before the second touch does not
  // count.
  if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) {
    startPos1 = a.position;
    startPos2 = b.position;
  }
  if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved &&
      glm::length(a.position - startPos1) > kStartMovePixels &&
      glm::length(b.position - startPos2) > kStartMovePixels) {
    AppendDirections(startPos1, a.position);
    AppendDirections(startPos2, b.position);
    ZommOrMove(touchDelta / kZoomDivisor);
  }
}

void MouseOrbit::ZommOrMove(float koef) {
  switch (CheckDirectional(touchDirectional)) {
    case SwipeType::zoom:
      isZoom = true;
      if (speedTouch0 > minPinchSpeed && speedTouch1 > minPinchSpeed) Zoom(touchDelta + minPinchSpeed <= 1, koef);
      break;
    case SwipeType::move: {
      isMove = true;
      const Vec2 delta = Input::Touches()[0].delta * distance * -kAxisScale;
      const Handle<Node> node = GetNode();
      // Rotating the offset makes the pan follow the node's own axes at any orbit angle.
      node->SetPosition(node->Position() + node->Rotation() * Vec3(delta.x * xSpeedMove, delta.y * ySpeedMove, 0));
      break;
    }
    case SwipeType::undefined: break;
  }
}

// Steps the field of view and the orthographic size in the same call, so the projection not in use
// keeps pace for a switch with the B key. The reported depth comes from the one in use.
void MouseOrbit::Zoom(bool out, float koef) {
  if (!selectedCamera) return;
  Camera& camera = *selectedCamera;
  if (out) {
    if (camera.FieldOfView() <= distanceMaxPersp) camera.SetFieldOfView(camera.FieldOfView() + kFieldOfViewStep);
    if (camera.OrthographicSize() <= distanceMaxOrto)
      camera.SetOrthographicSize(camera.OrthographicSize() - scrollSpeedOrto * koef);
    GetNode()->SetPosition(
        Lerp(GetNode()->Position(), Vec3(0), Clamp01(Time::Delta() * speedToZeroMove * intensTouchForMoveAndZoom)));
  } else {
    if (camera.FieldOfView() > distanceMinPersp) camera.SetFieldOfView(camera.FieldOfView() - kFieldOfViewStep);
    if (camera.OrthographicSize() >= distanceMinOrto)
      camera.SetOrthographicSize(camera.OrthographicSize() - scrollSpeedOrto * koef);
  }
  const float depth = camera.IsOrthographic() ? DepthOf(camera.OrthographicSize(), distanceMinOrto, distanceMaxOrto)
                                              : DepthOf(camera.FieldOfView(), distanceMinPersp, distanceMaxPersp);
  if (const Handle<GameController> game = GameController::Instance()) game->ChangeCamDepthPosition(depth);
}

}  // namespace dotloom
