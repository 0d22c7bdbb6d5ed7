/*
 * Moves an orthographic camera around a 3D model, places a magnifier over the touch point and runs
 * the centre button. Zoom, pan and rotation from the player are ignored while the manager is
 * disabled or a centring runs; those accepted record their time and reset where the centre button
 * leads. The button swaps the current pose with a stored one, so repeated presses go back and
 * forth. Scripted moves are coroutines that interpolate a pose by the game clock and end exactly
 * on the target. Init should run once the scene's camera is in its starting pose, since it records
 * that pose as home.
 */
#include "game/voxel/camera_manager_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/services/analytics_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(Loupe3D)
DOTLOOM_COMPONENT(CameraManager3D)
DOTLOOM_COMPONENT(CenterButton3D)

namespace {

constexpr char kInCenterFlag[] = "IsInCenter";
constexpr float kHalfTurn = 180;
constexpr float kFullTurn = 360;

Quat TurnAbout(Vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

void PlayClick() {
  if (const auto audio = AudioManager::Instance()) audio->PlayClick();
}

}  // namespace

// ---- The magnifier

void Loupe3D::Describe(Fields& fields) {
  Loupe::Describe(fields);
  fields("loupeCamera", m_loupeCameraComponent)("cameraManager", m_cameraManager)("workspaceRect", m_workspaceRect)(
      "picture", m_picture);
}

void Loupe3D::OnCreate() {
  Loupe::OnCreate();
  if (m_loupeCameraComponent) SetLoupePrecision(1, m_loupeCameraComponent);
}

bool Loupe3D::IsLoopEnabled() const { return AppData::LoupeEnabled.Get(); }

// Works in canvas units measured from the canvas centre. The world position is ignored: the point
// looked at is worked out from the screen position and the main camera.
void Loupe3D::UpdatePosition(Vec2 screenPosition, Vec2) {
  if (!m_cameraManager) m_cameraManager = CameraManager3D::Instance();
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<Canvas> canvas = windows ? windows->GetCanvas() : nullptr;
  const Handle<Camera> main = m_cameraManager ? m_cameraManager->MainCamera() : nullptr;
  if (!canvas || !main) return;
  const Vec2 canvasSize = canvas->GetNode()->Size();
  // The picture's share of the main view's height, times the closest zoom size, would show the
  // model at the closest zoom's scale; kLoupeSizeShare magnifies it a little more. With a canvas
  // 2000 high, a viewport of 0.75, a picture of 300 and a height scale of 1: 300 / 1500 * 6 * 0.9
  // = 1.08.
  if (m_loupeCameraComponent && m_picture && canvasSize.y * main->Viewport().height > 0) {
    m_loupeCameraComponent->SetOrthographicSize(m_picture->Size().y / (canvasSize.y * main->Viewport().height) *
                                                static_cast<float>(m_cameraManager->MinOrtoSize()) *
                                                main->HeightScale() * CameraManager3D::kLoupeSizeShare);
  }
  const float k = canvas->ScaleFactor();
  if (k == 0) return;
  const float a = GetNode()->Size().y, quarter = GetNode()->Size().x / 4;
  // The magnifier may rise kTopAllowance above the workspace's top edge.
  float top = kTopAllowance;
  if (const Rect screen = canvas->GetNode()->WorldRect(); m_workspaceRect && screen.height > 0) {
    // Lowers the limit by the gap between the canvas top and the workspace top, converted from
    // world to canvas units. A gap of 200 units gives 130 - 200 = -70.
    top -= (screen.Max().y - m_workspaceRect->WorldRect().Max().y) * canvasSize.y / screen.height;
  }
  float px = screenPosition.x / k - canvasSize.x / 2;
  // Raises the magnifier by half its height, so that the finger does not cover its middle.
  float py = a / 2 + (screenPosition.y / k - canvasSize.y / 2);
  if (py + a / 3 > canvasSize.y / 2 + top) py = canvasSize.y / 2 + top - a / 3;
  // Up to a quarter of the width is kept between the magnifier's position and the canvas side: on
  // a canvas 1080 wide, a magnifier 400 wide stays within -440 and 440.
  if (px + quarter > canvasSize.x / 2) {
    px = canvasSize.x / 2 - quarter;
  } else if (px - quarter < -canvasSize.x / 2) {
    px = -canvasSize.x / 2 + quarter;
  }
  GetNode()->SetLocalPosition({px, py, 0});
  if (m_loupeCameraComponent) {
    const Handle<Node> camera = m_loupeCameraComponent->GetNode();
    // Starting at the touched point with the main camera's rotation, the magnifier looks along the
    // same line into the model as the player does.
    camera->SetPosition(main->ScreenToWorld({screenPosition.x, screenPosition.y, 0}));
    camera->SetRotation(main->GetNode()->Rotation());
  }
}

// ---- The camera

void CameraManager3D::Describe(Fields& fields) {
  fields("canvas", m_canvasRectTransform)("camera", m_camera)("cameraSpace", m_cameraSpace)(
      "voxTransform", _voxTransform)("loupe", m_loupe)("centrateButtonAnimator", m_centrateButtonAnimator)(
      "saveCamera", m_saveCamera);
}

void CameraManager3D::OnCreate() { Sole<CameraManager3D>::Register(this, IfOneLives::Replace); }

void CameraManager3D::OnDestroy() { Sole<CameraManager3D>::Forget(this); }

// Records the current local pose both as home and as the centre button's target. Without a camera
// the recorded pose is the empty one, with size 0.
void CameraManager3D::Init() {
  UpdateCameraView();
  const Pose start = CurrentPose(false);
  _initOrtographicSize = _centrateOrtographicSize = start.size;
  _initRotation = _centrateRotation = start.rotation;
  _initPosition = _centratePosition = start.position;
  if (m_centrateButtonAnimator) {
    m_centrateButtonAnimator->GetNode()->SetActive(true);
    m_centrateButtonAnimator->SetBool(kInCenterFlag, true);
  }
}

void CameraManager3D::UpdateCameraView() {
  if (!m_camera || !m_cameraSpace || !m_canvasRectTransform) return;
  const float H = m_canvasRectTransform->Size().y;
  const Rect canvas = m_canvasRectTransform->WorldRect(), space = m_cameraSpace->WorldRect();
  if (H <= 0 || canvas.height <= 0) return;
  // The view spans the camera space and reaches kViewportExtra above it, behind the top panel.
  const float bottom = (space.Min().y - canvas.Min().y) / canvas.height;
  // The two rectangles are in world units but kViewportExtra is in canvas units, hence the
  // separate divisors. On a canvas 1920 high with a space from 300 to 1560, bottom is 0.156 and
  // top 0.8125 + 0.078 = 0.891, a view of 1410 units.
  const float top = (space.Max().y - canvas.Min().y) / canvas.height + kViewportExtra / H;
  m_camera->SetViewport({0, bottom, 1, top - bottom});
  // Past the phone's frame a taller view keeps its width, so the model fills the view and is never cut at the sides.
  m_camera->SetNarrowestAspect(kFrameAspect);
}

Handle<Node> CameraManager3D::CentrateButton() const {
  return m_centrateButtonAnimator ? m_centrateButtonAnimator->GetNode() : nullptr;
}

void CameraManager3D::SetCentreFlag() {
  if (m_centrateButtonAnimator) m_centrateButtonAnimator->SetBool(kInCenterFlag, _isInCenter);
}

// After a move by the player, the next press of the centre button goes to the home rotation and
// position, not to a pose stored by an earlier press. The target size is left alone;
// ChangeOrtoSize sets it.
void CameraManager3D::Decentrate() {
  m_isStartCentrate = false;
  _centrateRotation = _initRotation;
  _centratePosition = _initPosition;
  if (m_centrateButtonAnimator && !m_centrateButtonAnimator->GetNode()->IsActiveSelf())
    m_centrateButtonAnimator->GetNode()->SetActive(true);
}

void CameraManager3D::ChangeOrtoSize(float newSize) {
  if (_isAnimating || m_disabled || !m_camera) return;
  m_lastMoved = Time::Now();
  m_camera->SetOrthographicSize(newSize);
  // _isInCenter means the wide view here. From a size above 10 the next press zooms in by 10, cut
  // to a whole number and no closer than 6: 21 leads to 11, 17.5 to 7, 14 to 6. From 10 or below
  // it leads out to 21.
  if (newSize > NORMAL_ORTHOGRAPHIC_SIZE) {
    _centrateOrtographicSize =
        std::trunc(std::max(newSize - NORMAL_DIFFERENCE_ORTHOGRAPHIC_SIZE, static_cast<float>(m_minOrtographicSize)));
    _isInCenter = true;
  } else {
    _centrateOrtographicSize = static_cast<float>(m_maxOrtographicSize);
    _isInCenter = false;
  }
  SetCentreFlag();
  Decentrate();
  // Comes after the new size is set, because the depth is read back from the camera.
  SendZPartToVoxes();
}

// Falls linearly from 1 at `min` to 0 at kDepthShare of `max`. For 6 and 21 the zero point is
// 17.85, so size 10 gives (10 - 17.85) / (6 - 17.85) = 0.66. The equality test avoids a division
// by zero.
float CameraManager3D::DepthOf(float size, float min, float max) {
  const float b = kDepthShare * max;
  if (b == min) return 0;
  return Clamp01((size - b) / (min - b));
}

void CameraManager3D::SendZPartToVoxes() {
  if (!m_camera) return;
  const float z = DepthOf(m_camera->OrthographicSize(), static_cast<float>(m_minOrtographicSize),
                          static_cast<float>(m_maxOrtographicSize));
  if (const Handle<GameController> game = GameController::Instance()) game->ChangeCamDepthPosition(z);
}

void CameraManager3D::MoveCamera(float dx, float dy, float dz) {
  if (_isAnimating || m_disabled || !m_camera) return;
  m_lastMoved = Time::Now();
  Decentrate();
  const Handle<Node> node = m_camera->GetNode();
  node->SetPosition(node->Position() + Vec3(dx, dy, dz));
  // The world's origin never leaves the view.
  Vec3 origin = m_camera->WorldToViewport(Vec3(0));
  origin.x = Clamp01(origin.x);
  origin.y = Clamp01(origin.y);
  // While the origin is in view, clamping changes nothing and w is zero. Otherwise w is the point
  // on the view's edge nearest in viewport coordinates, at the origin's depth, and moving the
  // camera by -w brings the origin onto that edge.
  const Vec3 w = m_camera->ViewportToWorld(origin);
  node->SetPosition(node->Position() - w);
}

void CameraManager3D::RotateCamera(float deltaAngleX, float deltaAngleY) {
  if (_isAnimating || m_disabled || !m_camera) return;
  m_lastMoved = Time::Now();
  Decentrate();
  const Handle<Node> node = m_camera->GetNode();
  const Vec3 pivot = _voxTransform ? _voxTransform->Position() : Vec3(0);
  const Vec3 up = _voxTransform ? _voxTransform->Rotation() * Vec3(0, 1, 0) : Vec3(0, 1, 0);
  const auto turn = [&](Vec3 axis, float degrees) {
    const Quat q = TurnAbout(axis, degrees);
    // Position and rotation take the same turn, so the distance to the pivot and the model's place
    // in the view stay the same. Normalizing keeps rounding errors from building up over many
    // small turns.
    node->SetPosition(pivot + q * (node->Position() - pivot));
    node->SetRotation(glm::normalize(q * node->Rotation()));
  };
  turn(up, deltaAngleX);
  float pitch = ToEuler(node->Rotation()).x;
  // Brings the angle into the range around zero that the limit is written for: 350 becomes -10.
  if (pitch > kHalfTurn) pitch -= kFullTurn;
  // At a limit just the turn back is let through: at a pitch of 80 a negative deltaAngleY does
  // nothing, a positive one still works. The sideways axis is read after the turn about `up`, so
  // it matches the new heading.
  if ((deltaAngleY > 0 && pitch > -kPitchLimit) || (deltaAngleY < 0 && pitch < kPitchLimit)) {
    turn(-(node->Rotation() * Vec3(1, 0, 0)), deltaAngleY);
  }
}

CameraManager3D::Pose CameraManager3D::CurrentPose(bool world) const {
  if (!m_camera) return {};
  const Handle<Node> node = m_camera->GetNode();
  return {m_camera->OrthographicSize(), world ? node->Rotation() : node->LocalRotation(),
          world ? node->Position() : node->LocalPosition()};
}

// Needs a camera; callers check for one before they start a move. `world` must match the space the
// pose was read in.
void CameraManager3D::ApplyPose(const Pose& pose, bool world) {
  const Handle<Node> node = m_camera->GetNode();
  m_camera->SetOrthographicSize(pose.size);
  if (world) {
    node->SetRotation(pose.rotation);
    node->SetPosition(pose.position);
  } else {
    node->SetLocalRotation(pose.rotation);
    node->SetLocalPosition(pose.position);
  }
}

// Overwrites the whole pose each frame. With sendDepth the voxels' depth follows the zoom at each
// step, the final one included.
Task<> CameraManager3D::AnimatePose(Pose from, Pose to, float seconds, bool world, bool sendDepth) {
  const double end = Time::Now() + seconds;
  while (Time::Now() < end) {
    const float t = Clamp01(static_cast<float>(1 - (end - Time::Now()) / seconds));
    ApplyPose(
        {Lerp(from.size, to.size, t), glm::slerp(from.rotation, to.rotation, t), Lerp(from.position, to.position, t)},
        world);
    if (sendDepth) SendZPartToVoxes();
    co_await NextFrame();
  }
  ApplyPose(to, world);
  if (sendDepth) SendZPartToVoxes();
}

void CameraManager3D::CenterateCamera(Action<> onComplete) {
  // Queued before the checks below, so a callback given during a running centring is called when
  // that one ends, and one given while disabled waits for the next centring that completes.
  if (onComplete) _onCenteringComplete.push_back(std::move(onComplete));
  if (_isAnimating || m_disabled || !m_camera) return;
  const bool wasInCenter = _isInCenter;
  // Flipped at once, so the button shows the new state while the camera is still moving.
  _isInCenter = !_isInCenter;
  SetCentreFlag();
  StartRoutine(CentrateRoutine());
  if (const Handle<GameController> game = GameController::Instance(); game && game->GetImageInfo()) {
    AnalyticsManager::Instance().GamescreenZoom(wasInCenter ? "zoom_in" : "zoom_out", "button", *game->GetImageInfo());
  }
}

Task<> CameraManager3D::CentrateRoutine() {
  _isAnimating = true;
  const Pose start = CurrentPose(false);
  // The first press, if the player has not moved the camera yet, goes to a fixed close position
  // and keeps the current rotation. From size 21 it goes to 10 and stores 21, so the second press
  // returns to 21 and stores 10.
  const Pose target = m_isStartCentrate
                          ? Pose{static_cast<float>(NORMAL_ORTHOGRAPHIC_SIZE), start.rotation, kFirstCentrePosition}
                          : Pose{_centrateOrtographicSize, _centrateRotation, _centratePosition};
  co_await AnimatePose(start, target, _animCentrationTime, false, true);
  // The next press returns to where the camera was.
  _centrateOrtographicSize = start.size;
  _centrateRotation = start.rotation;
  _centratePosition = start.position;
  _isAnimating = false;
  m_isStartCentrate = false;
  // The list is emptied and _isAnimating cleared before the callbacks run, so a callback can start
  // another centring and queue its own callback for it.
  for (Action<>& callback : std::exchange(_onCenteringComplete, {})) {
    if (callback) callback();
  }
}

// Zooming out saves the world pose that zooming in restores, so the call with true has to come
// first. The wide pose is a tenth larger than the home size.
void CameraManager3D::CamMoveInterCenter(bool isZoomOut) {
  if (!m_camera) return;
  Pose target;
  if (isZoomOut) {
    const Pose now = CurrentPose(true);
    _prevZoom = now.size;
    _prevTargetPos = now.position;
    _prevRot = now.rotation;
    target = {_initOrtographicSize * kInterZoom, _initRotation, Vec3(0)};
  } else {
    target = {_prevZoom, _prevRot, _prevTargetPos};
  }
  StartRoutine(AnimatePose(CurrentPose(true), target, kInterSeconds, true, true));
}

void CameraManager3D::ForceZoomOut() {
  m_isStartCentrate = false;
  _isInCenter = false;
  if (!m_camera || !m_saveCamera) return;
  const Handle<Node> save = m_saveCamera->GetNode();
  const Rect pixels = m_saveCamera->PixelViewport();
  // The saved camera's size times its height over width is the half height wanted. With a ratio of
  // 1.5 and a size of 8 that is 12; if the view's height scale were 1.2, the size set would be 10.
  // An empty viewport counts as square.
  const float ratio = pixels.width > 0 ? pixels.height / pixels.width : 1;
  // The size that gives the saved frame's half height at the saved viewport, where a narrow view grows taller.
  const float size = ratio * m_saveCamera->OrthographicSize() / m_camera->HeightScaleFor(m_saveCamera->Viewport());
  const Pose target{size, save->Rotation(), save->Position()};
  StartRoutine(ForceZoomOutRoutine(CurrentPose(true), target, m_camera->Viewport(), m_saveCamera->Viewport()));
}

// The viewport moves in step with the pose, because the target size was worked out for the saved
// camera's viewport and frames the model correctly just there.
Task<> CameraManager3D::ForceZoomOutRoutine(Pose from, Pose to, Rect fromViewport, Rect toViewport) {
  const double end = Time::Now() + _animCentrationTime;
  const auto lerpRect = [](const Rect& a, const Rect& b, float t) {
    return Rect{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.width, b.width, t), Lerp(a.height, b.height, t)};
  };
  while (Time::Now() < end) {
    const float t = Clamp01(static_cast<float>(1 - (end - Time::Now()) / _animCentrationTime));
    ApplyPose(
        {Lerp(from.size, to.size, t), glm::slerp(from.rotation, to.rotation, t), Lerp(from.position, to.position, t)},
        true);
    m_camera->SetViewport(lerpRect(fromViewport, toViewport, t));
    co_await NextFrame();
  }
  ApplyPose(to, true);
  m_camera->SetViewport(toViewport);
}

void CameraManager3D::SwitchLoupeOnOff(bool on) {
  if (m_loupe) m_loupe->SwitchOnOff(on);
}

void CameraManager3D::UpdateLoupe(float x, float y) {
  // Loupe3D does not use the world position, so zero stands in for it.
  if (m_loupe) m_loupe->UpdatePosition({x, y}, Vec2(0));
}

// ---- The centre button

void CenterButton3D::Describe(Fields& fields) { fields("cameraManager", _cameraManager)("click", m_click); }

// The manager registers itself in its own OnCreate; looking it up on the first frame avoids
// depending on which component is created first.
void CenterButton3D::OnFirstFrame() {
  if (!_cameraManager) _cameraManager = CameraManager3D::Instance();
  if (const Handle<Button> button = GetNode()->GetComponent<Button>()) {
    button->OnClick.Add(this,
                        m_click == CenterButtonClick::Click2D ? &CenterButton3D::Click2D : &CenterButton3D::Click);
  }
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (session && session->IsMeditateMode()) GetNode()->SetActive(false);
}

void CenterButton3D::Click() {
  if (_cameraManager) _cameraManager->CenterateCamera({});
  PlayClick();
}

void CenterButton3D::Click2D() {
  // Looked up on the first click and kept, since the 3D screen's button never needs the 2D
  // manager.
  if (!m_cameraManager2d) m_cameraManager2d = World::FindComponent<CameraManager>();
  if (m_cameraManager2d) m_cameraManager2d->CenterateCamera();
  PlayClick();
}

}  // namespace dotloom
