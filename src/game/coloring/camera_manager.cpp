/*
 * Fits an orthographic camera to the board area and ties its size to one zoom factor,
 * DefaultOrtoSize / size, so 1 is the whole picture and larger values are closer. Init stores
 * bounds and precision, and FirstLayout does the first fit a frame later; drags and zooms then go
 * through UpdateCamera, which refits, clamps and remembers the view. Animate, Glide and
 * ForceZoomOutRoutine bypass it and write the camera directly, so those that change the size also
 * set m_zoom. SetCameraSize and SetCameraPos carry changes over to the glitter cameras and
 * emitters.
 */
#include "game/coloring/camera_manager.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/animator.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/loupe.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/tutorial/tutorial_manager.h"
#include "game/core/my_system_info.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"

namespace dotloom {
namespace {

constexpr char kInCenterFlag[] = "IsInCenter";
constexpr char kCanvasName[] = "Canvas";
constexpr char kPopupCanvasName[] = "Canvas_popup";
constexpr float kTabletPrecisionCells = 1.4f, kPhonePrecisionCells = 1.92f;
constexpr float kTabletCellDivisor = 400, kPhoneCellDivisor = 500;
constexpr float kTabletFullScreenPrecision = 0.023333333f, kPhoneFullScreenPrecision = 0.032f;
constexpr float kMaliReductionPercent = 2;
constexpr float kStartZoomShare = 0.4f, kThresholdShare = 0.1f, kZoomShareOffset = 0.95f;
constexpr float kCentringSeconds = 0.3f, kInterstitialSeconds = 0.5f, kCellFinderSeconds = 0.5f;
constexpr float kForceZoomOutSeconds = 0.3f;
constexpr float kInterstitialOverview = 1.1f;
constexpr int kEndZoomSteps = 3;
constexpr float kTutorialZoomShare = 0.4f, kTutorialZoomSpeed = 8;
constexpr float kGlideSeconds = 2, kGlideNear = 0.25f, kGlideArrived = 0.1f, kGlideStuckAfter = 0.1f;

}  // namespace

Handle<CameraManager> CameraManager::Instance() { return Sole<CameraManager>::Get(); }

void CameraManager::Describe(Fields& fields) {
  fields("camera", m_camera)("loupeCamera", m_loupeCamera)("backCamera", m_backCamera)("canvas", m_canvasRectTransform);
  fields("cameraSpace", m_cameraSpace)("loupe", m_loupe)("centrateButton", m_centrateButtonAnimator);
  fields("glitterCameras", m_glitterCameras)("glitterParticles", m_glitterParticles);
}

void CameraManager::OnCreate() { Sole<CameraManager>::Register(this, IfOneLives::Replace); }

void CameraManager::OnDestroy() { Sole<CameraManager>::Forget(this); }

void CameraManager::SetMaxPercentZoomToDeactivateFadeMystery(float percent) {
  _maxPercentZoomToDeactivateFadeMystery = percent > m_minPercentMystery ? percent : m_minPercentMystery + 1;
}

float CameraManager::Aspect() const { return m_camera ? m_camera->Aspect() : 1; }

Vec2 CameraManager::CameraPos() const { return m_camera ? Vec2(m_camera->GetNode()->Position()) : Vec2(0); }

void CameraManager::Init(int width, int height) {
  _alphaMystery = 1;
  if (Handle<NewWorkbook> screen = NewWorkbook::Current()) {
    if (Handle<Node> area = screen->CameraSpace()) m_cameraSpace = area;
    if (Handle<Loupe> loupe = screen->GetLoupe()) m_loupe = loupe;
    if (Handle<Animator> animator = screen->CentrateButtonAnimator()) m_centrateButtonAnimator = animator;
  }
  m_boundsPair = board::ComputeBounds(width, height);
  float a = std::max(width, height) * 0.5f;
  // Here a is half the longer side in cells: a 100 x 80 picture on a phone gives 1.92 / 50 =
  // 0.0384. The more cells, the smaller the value and the closer UpdateCameraNow lets the camera
  // come.
  float precision = (MySystemInfo::IsTablet() ? kTabletPrecisionCells : kPhonePrecisionCells) / a;
  if (m_loupe) m_loupe->SetLoupePrecision(precision, m_loupeCamera);
  m_precision = precision;
  StartRoutine(FirstLayout());
}

// UpdateCamera judges the centre button by a threshold not yet taken for this picture, so the
// button and the target are set again after it. TakeStartView needs the m_maxZoom which that fit
// works out. Meditate mode disables the manager last, because UpdateCamera does nothing once it is
// disabled.
Task<> CameraManager::FirstLayout() {
  co_await NextFrame();
  if (!m_camera) co_return;
  UpdateCamera({0, 0});
  SetCenterButton(false);
  m_initZoom = m_camera->OrthographicSize();
  m_initPos = m_camera->GetNode()->Position();
  TakeStartView();
  m_targetZoom = m_targetStartZoom;
  m_targetPos = m_initPos;
  if (Handle<NewWorkbookManager> session = NewWorkbookManager::Instance(); session && session->IsMeditateMode())
    m_disabled = true;
}

// Both fields hold orthographic sizes, so a smaller value is closer. With m_maxZoom at 10 the
// start view lies at zoom 0.4 * 10 + 0.95 = 4.95 and the threshold at 0.1 * 10 + 0.95 = 1.95; a
// DefaultOrtoSize of 1.2 makes these sizes about 0.24 and 0.62.
void CameraManager::TakeStartView() {
  m_targetStartZoom = DefaultOrtoSize / (kStartZoomShare * m_maxZoom + kZoomShareOffset);
  m_zoomThreshold = DefaultOrtoSize / (kThresholdShare * m_maxZoom + kZoomShareOffset);
}

// The board area changes height when a bottom banner comes or goes: the camera is fitted to it again, at the same zoom.
void CameraManager::OnLateUpdate() {
  if (!m_fittedSpace || !m_cameraSpace || !m_camera || m_disabled || SpacePlacement() == *m_fittedSpace) return;
  UpdateCamera({0, 0});
  m_initZoom = DefaultOrtoSize;
  TakeStartView();
  if (!_isInCenter) m_targetZoom = m_targetStartZoom;
}

// _isInCenter true means that the view is zoomed in, so the next press of the button leads back to
// the whole picture. The animator's flag holds the opposite value.
void CameraManager::SetCenterButton(bool isInCenter) {
  _isInCenter = isInCenter;
  if (m_centrateButtonAnimator) m_centrateButtonAnimator->SetBool(kInCenterFlag, !isInCenter);
}

Rect CameraManager::ViewRect(float orthoSize, Vec2 centre) const {
  Vec2 screen(m_camera->TargetSize());
  const Rect& viewport = m_camera->Viewport();
  float height = 2 * orthoSize;
  float width = viewport.width * screen.x * height / (viewport.height * screen.y);
  return {centre.x - width / 2, centre.y - height / 2, width, height};
}

void CameraManager::UpdateCamera(Vec2 worldDelta) {
  if (m_disabled) return;
  try {
    UpdateCameraNow(worldDelta);
  } catch (const std::exception&) {
    // Name the first missing piece; with every piece there, the update simply ends.
    const std::pair<bool, const char*> pieces[] = {{!m_camera, "m_camera"},
                                                   {!m_loupe, "m_loupe"},
                                                   {!m_cameraSpace, "m_cameraSpace"},
                                                   {!m_canvasRectTransform, "m_canvasRectTransform"},
                                                   {!m_centrateButtonAnimator, "m_centrateButtonAnimator"}};
    for (auto [missing, name] : pieces)
      if (missing) std::throw_with_nested(std::runtime_error(std::string(name) + " is null"));
  }
}

Vec2 CameraManager::SpacePlacement() const {
  // How far the board area's top lies below the canvas top: its own and its parents' anchored heights.
  float s = 0;
  for (Handle<Node> node = m_cameraSpace; node && node->Name() != kCanvasName; node = node->Parent())
    s += node->AnchoredPosition().y;
  return {m_cameraSpace->SizeDelta().y, s};  // Throws without a board area, which the caller names.
}

void CameraManager::UpdateCameraNow(Vec2 worldDelta) {
  const Vec2 placement = SpacePlacement();
  m_fittedSpace = placement;
  const float hs = placement.x, s = placement.y;
  float canvasHeight = m_canvasRectTransform ? m_canvasRectTransform->Size().y : Screen::Height();
  // With a canvas 2000 high, a board area of 1200 and an offset of -200, the viewport starts at 1
  // - 1400 / 2000 = 0.3 and is 1500 / 2000 = 0.75 high, so its top lies past the screen's edge, at
  // 1.05.
  float f = (hs + kViewportExtra) / canvasHeight;
  m_camera->SetViewport({0, 1 - (hs - s) / canvasHeight, 1, f});
  DefaultRect = m_camera->Viewport();

  Vec2 screen(m_camera->TargetSize());
  // At this size the view is two world units wide: a 1080 x 1920 screen with f = 0.75 gives 1.333.
  // In a wide, low area kMinOrtoSize takes over and the view gets wider than that.
  DefaultOrtoSize = std::max(f * screen.y / (DefaultRect.width * screen.x), kMinOrtoSize);
  SetCameraSize(DefaultOrtoSize / m_zoom);

  bool tablet = MySystemInfo::IsTablet();
  float divisor = tablet ? kTabletCellDivisor : kPhoneCellDivisor;
  float visible = canvasHeight * DefaultRect.height;
  // This is the size at the closest zoom, hence a small one. A precision of 0.0384 and 1500
  // visible canvas units on a phone give 0.0384 * 1500 / 500 = 0.1152; a DefaultOrtoSize of 1.333
  // then allows a zoom of about 11.6.
  MaxOrtoSize = m_precision * visible / divisor;
  m_maxZoom = MaxOrtoSize > 0 ? DefaultOrtoSize / MaxOrtoSize : 1;
  if (SystemToolsWrapper::IsMaliG76()) m_maxZoom = m_maxZoom + kMaliReductionPercent * (m_maxZoom / -100);
  float fullScreenPrecision = tablet ? kTabletFullScreenPrecision : kPhoneFullScreenPrecision;
  MaxZoomForFullScreenImage = DefaultOrtoSize / (fullScreenPrecision * visible / divisor);

  Vec3 position = m_camera->GetNode()->Position();
  Rect view = ViewRect(m_camera->OrthographicSize(), Vec2(position) + worldDelta);
  // The whole view rectangle is clamped, not just its centre; up to and including zoom 1 the zero
  // bounds apply.
  view = board::ClampRectInBounds(view, BoundsFor(m_zoom));
  // During a centring Animate owns the position, and judging the button by a size in mid-flight
  // could undo the flag that CenterateCamera has just flipped.
  if (!m_isCentrating) {
    Vec2 centre = view.Center();
    SetCameraPos({centre.x, centre.y, kCameraZ});
    bool zoomedIn = m_camera->OrthographicSize() < m_zoomThreshold;
    SetCenterButton(zoomedIn);
    // Past the threshold the current view is remembered as the one the centre button returns to;
    // otherwise the button leads to the start zoom at the initial position.
    m_targetZoom = zoomedIn ? m_camera->OrthographicSize() : m_targetStartZoom;
    m_targetPos = zoomedIn ? m_camera->GetNode()->Position() : m_initPos;
  }
  InternalUpdateCallback.Raise();
}

// A move or a zoom of the board's camera changes only what the camera draws, which lies within its viewport on the
// screen: dragging or zooming the board then draws that area and leaves the palette as it is. A camera with nodes
// below it, which may be drawn elsewhere, or one that draws into a texture, asks for the whole screen as before.
std::optional<Rect> CameraManager::CameraScreenArea() const {
  if (m_camera->Target() || m_camera->GetNode()->ChildCount() > 0) return std::nullopt;
  return m_camera->PixelViewport().Intersection(Rect::FromCorners({}, Vec2(m_camera->TargetSize())));
}

// Write m_zoom before calling this, because the mystery alpha is worked out from it and not from
// size. The inner block ends before the glitter cameras change, so that only this camera's own
// redraw is confined to its area.
void CameraManager::SetCameraSize(float size) {
  {
    const World::ConfinedRedraws confined(CameraScreenArea());
    m_camera->SetOrthographicSize(size);
  }
  if (m_maxZoom == 1) return;  // Not laid out yet.
  _alphaMystery = board::MysteryAlpha(m_zoom, m_maxZoom, m_minPercentMystery, _maxPercentZoomToDeactivateFadeMystery);
  for (const Handle<Camera>& glitter : m_glitterCameras)
    if (glitter) glitter->SetOrthographicSize(size);
  ResizeEmitters();
}

void CameraManager::SetCameraPos(Vec3 position) {
  {
    const World::ConfinedRedraws confined(CameraScreenArea());
    m_camera->GetNode()->SetPosition(position);
  }
  for (const Handle<Camera>& glitter : m_glitterCameras)
    if (glitter) glitter->GetNode()->SetPosition(position);
  for (const Handle<Node>& emitter : m_glitterParticles)
    if (emitter) emitter->SetPosition(position);
  ResizeEmitters();
}

// Cameras and emitters are paired by index, and extras in the longer list are left alone. A camera
// of size 1 and aspect 0.5 sees 1 x 2 world units, so its emitter covers 1.5 x 3.
void CameraManager::ResizeEmitters() {
  // Each emitter covers half as much again as its camera's view.
  size_t count = std::min(m_glitterCameras.size(), m_glitterParticles.size());
  for (size_t i = 0; i < count; ++i) {
    if (!m_glitterCameras[i] || !m_glitterParticles[i]) continue;
    float height = 2 * m_glitterCameras[i]->OrthographicSize();
    float width = height * m_glitterCameras[i]->Aspect();
    if (Handle<ParticleEmitter> emitter = m_glitterParticles[i]->GetComponent<ParticleEmitter>())
      emitter->Settings().areaSize = {width * kGlitterEmitterCover, height * kGlitterEmitterCover};
  }
}

void CameraManager::Move(Vec2 screenDelta) {
  if (!m_camera) return;
  // World units per screen pixel: size 1.2 in a viewport 0.75 of 1920 pixels high gives 2.4 /
  // 1440, so a drag of 60 pixels is 0.1. The camera moves against the drag, which makes the board
  // follow it.
  float factor = m_camera->OrthographicSize() / m_camera->Viewport().height / m_camera->TargetSize().y * 2;
  UpdateCamera(-screenDelta * factor);
}

void CameraManager::ChangeZoom(float factor) {
  m_zoom = board::ClampZoom(m_zoom * factor, m_maxZoom);
  UpdateCamera({0, 0});
  TutorialManager::Instance().DisableZoomTutorial();
}

void CameraManager::Scroll(float notches) { ChangeZoom(std::pow(kWheelStep, notches)); }

void CameraManager::EndZoom() {
  if (m_zoom > RecommendMaxZoom()) StartRoutine(StepBackZoom());
}

// The step is worked out once: with m_maxZoom 10 and m_zoom 11.1 the excess over 10.5 is 0.6, so
// three frames take off 0.2 each. The zoom settles at the recommended maximum, still 0.5 above
// m_maxZoom.
Task<> CameraManager::StepBackZoom() {
  float step = (m_zoom - RecommendMaxZoom()) / kEndZoomSteps;
  for (int i = 0; i < kEndZoomSteps; ++i) {
    m_zoom -= step;
    UpdateCamera({0, 0});
    co_await NextFrame();
  }
}

// Reads the flag after the caller has flipped it: true leads to the remembered close view, false
// to the whole picture. Stopping the previous routine first keeps two centrings from writing the
// camera at once.
void CameraManager::StartCentring() {
  zoomRoutine.Stop();
  float size = _isInCenter ? m_targetZoom : m_initZoom;
  Vec3 position = _isInCenter ? m_targetPos : m_initPos;
  zoomRoutine = StartRoutine(Animate(kCentringSeconds, size, position, true));
}

void CameraManager::CenterateCamera() {
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (m_isCentrating || (session && session->IsBlockedZoomInput())) return;
  if (session && session->TryToZoomEventOnDoubleTapTutorial()) return;
  _isInCenter = !_isInCenter;
  if (!m_centrateButtonAnimator) throw std::runtime_error("m_centrateButtonAnimator is null ");
  m_centrateButtonAnimator->SetBool(kInCenterFlag, !_isInCenter);
  StartCentring();
  Handle<NumberColoring> board = NumberColoring::Instance();
  if (board && board->GetImageInfo())
    AnalyticsManager::Instance().GamescreenZoom(_isInCenter ? "zoom_in" : "zoom_out", "button", *board->GetImageInfo());
}

void CameraManager::DoubleTapZoomCamera() {
  _isInCenter = !_isInCenter;
  StartCentring();
}

// The size, not the zoom, changes linearly: from size 1.2 to 0.2 with DefaultOrtoSize 1.2, the
// halfway size 0.7 is zoom 1.71, not 3.5. Nothing is clamped here, so a target must already lie
// within the bounds. With zero seconds the loop is skipped and the target is set at once.
Task<> CameraManager::Animate(float seconds, float targetSize, Vec3 targetPos, bool centring, Action<> onEnd) {
  if (centring) m_isCentrating = true;
  float startSize = m_camera->OrthographicSize();
  Vec3 startPos = m_camera->GetNode()->Position();
  double end = Time::Now() + seconds;
  while (Time::Now() < end) {
    float t = board::AnimationShare(Time::Now(), end, seconds);
    SetCameraPos(startPos + (targetPos - startPos) * t);
    m_zoom = DefaultOrtoSize / (startSize + (targetSize - startSize) * t);
    SetCameraSize(startSize + (targetSize - startSize) * t);
    InternalUpdateCallback.Raise();
    co_await NextFrame();
  }
  SetCameraPos(targetPos);
  m_zoom = DefaultOrtoSize / targetSize;
  SetCameraSize(targetSize);
  if (onEnd) onEnd();
  if (centring) m_isCentrating = false;
  InternalUpdateCallback.Raise();
}

void CameraManager::CamMoveInterCenter(bool isZoomOut) {
  zoomRoutine.Stop();
  // A stopped Animate never reaches the line that clears this flag, and UpdateCamera would go on
  // leaving the position alone.
  m_isCentrating = false;
  if (isZoomOut) {
    // _prevZoom holds an orthographic size. The call with true must come before the one with
    // false, and a second call with true saves wherever the camera is by then as the view to
    // return to.
    _prevZoom = m_camera->OrthographicSize();
    _prevTargetPos = m_camera->GetNode()->Position();
    zoomRoutine = StartRoutine(Animate(kInterstitialSeconds, m_initZoom * kInterstitialOverview, m_initPos, false));
  } else {
    zoomRoutine = StartRoutine(Animate(kInterstitialSeconds, _prevZoom, _prevTargetPos, false));
  }
}

void CameraManager::ZoomInPixel(Vec2 point, float fraction, Action<> onEndAnimation) {
  SetCenterButton(true);
  StartRoutine(ZoomInPixelRoutine(point, std::move(onEndAnimation)));
}

Task<> CameraManager::ZoomInPixelRoutine(Vec2 point, Action<> onEnd) {
  float height = 2 * MaxOrtoSize;
  Rect target{point.x - height * Aspect() / 2, point.y - height / 2, height * Aspect(), height};
  target = board::ClampRectInBounds(target, BoundsFor(DefaultOrtoSize / MaxOrtoSize));
  Vec3 position(target.Center(), m_camera->GetNode()->Position().z);
  // The end action runs before the last update is announced.
  co_await Animate(kCellFinderSeconds, MaxOrtoSize, position, false, std::move(onEnd));
}

void CameraManager::MoveToPosition(Action<Vec2, bool> action) {
  StartRoutine(MoveToPositionRoutine(std::move(action)));
}

Task<> CameraManager::MoveToPositionRoutine(Action<Vec2, bool> action) {
  while (m_zoom < kTutorialZoomShare * m_maxZoom) {
    m_zoom += kTutorialZoomSpeed * Time::Delta();
    UpdateCamera({0, 0});
    co_await NextFrame();
  }
  Handle<NumberColoring> board = NumberColoring::Instance();
  if (!board) co_return;
  bool isLeft = false;
  Vec2 cell = board->GetCenterCamPixel(isLeft);
  _posForTutorial = board->GetPosPixel(static_cast<int>(cell.x), static_cast<int>(cell.y));
  co_await Glide(Vec3(_posForTutorial, m_camera->GetNode()->Position().z));
  // Taken only after the glide, since the cell's place on the screen depends on where the camera
  // has stopped.
  Vec3 screenPoint = m_camera->WorldToScreen(Vec3(_posForTutorial, 0));
  Vec2 local(screenPoint);
  if (Handle<NewWorkbook> screen = NewWorkbook::Current())
    local = screen->ScreenToCanvas(kPopupCanvasName, Vec2(screenPoint));
  if (action) action(local, isLeft);
}

Task<> CameraManager::Glide(Vec3 target) {
  Vec3 position = m_camera->GetNode()->Position();
  if (glm::distance(position, target) < kGlideNear) co_return;
  float elapsed = 0;
  while (glm::distance(m_camera->GetNode()->Position(), target) > kGlideArrived) {
    position = m_camera->GetNode()->Position();
    // The share grows with time and applies to what is left of the way, so the glide starts
    // gently: after 0.2 seconds a frame covers a tenth of the remaining distance.
    float t = std::clamp(elapsed / kGlideSeconds, 0.0f, 1.0f);
    Vec3 step = position + (target - position) * t;
    Rect view = board::ClampRectInBounds(ViewRect(m_camera->OrthographicSize(), Vec2(step)), BoundsFor(m_zoom));
    Vec3 centre(view.Center(), kCameraZ);
    Vec3 gap = centre - position;
    // At elapsed 0 the step is nil by itself, so standing still counts as stuck only after 0.1
    // seconds, when it means that the bounds hold the view back. Both exits leave the camera where
    // it is and skip the final jump to the target.
    if ((glm::dot(gap, gap) < 1e-10f && elapsed > kGlideStuckAfter) || elapsed > kGlideSeconds) co_return;
    SetCameraPos(centre);
    elapsed += Time::Delta();
    co_await NextFrame();
  }
  SetCameraPos(target);
}

void CameraManager::MoveToPositionBack(Action<> action) { StartRoutine(MoveToPositionBackRoutine(std::move(action))); }

Task<> CameraManager::MoveToPositionBackRoutine(Action<> action) {
  while (m_zoom > 1) {
    m_zoom -= kTutorialZoomSpeed * Time::Delta();
    UpdateCamera({0, 0});
    co_await NextFrame();
  }
  if (action) action();
}

void CameraManager::ForceZoomOut() {
  _isInCenter = false;
  StartRoutine(ForceZoomOutRoutine());
}

// Writes the camera directly, so it also works while the manager is disabled. The viewport grows
// from the board area to the whole screen; a later UpdateCamera that m_disabled does not hold off
// fits it to the board area again.
Task<> CameraManager::ForceZoomOutRoutine() {
  Rect startViewport = m_camera->Viewport();
  float startSize = m_camera->OrthographicSize();
  Vec3 startPos = m_camera->GetNode()->Position();
  Vec2 screen(m_camera->TargetSize());
  float targetSize = std::max(screen.y / screen.x, screen.x / screen.y);
  Vec3 targetPos(0, 0, startPos.z);
  double end = Time::Now() + kForceZoomOutSeconds;
  bool first = true;
  while (Time::Now() < end) {
    if (!first) InternalUpdateCallback.Raise();
    first = false;
    float t = board::AnimationShare(Time::Now(), end, kForceZoomOutSeconds);
    float y = startViewport.y * (1 - t);
    m_camera->SetViewport({0, y, 1, startViewport.height + (1 - startViewport.height) * t});
    SetCameraPos(startPos + (targetPos - startPos) * t);
    float size = startSize + (targetSize - startSize) * t;
    m_zoom = DefaultOrtoSize / size;
    SetCameraSize(size);
    co_await NextFrame();
  }
  m_camera->SetViewport({0, 0, 1, 1});
  SetCameraPos(targetPos);
  m_zoom = DefaultOrtoSize / targetSize;
  SetCameraSize(targetSize);
  InternalUpdateCallback.Raise();
}

void CameraManager::SwitchLoupeOnOff(bool on) {
  if (!IsAlive() || !m_loupe) return;
  Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  if (session && session->IsSavedWorkCompleted()) on = false;
  m_loupe->SwitchOnOff(on);
}

void CameraManager::UpdateLoupe(Vec2 screenPosition) {
  Handle<NumberColoring> board = NumberColoring::Instance();
  if (!m_camera || !m_loupe || !board) return;
  // The board lies at z = 0 and the camera at kCameraZ = -10, so the depth to look up is 10.
  Vec3 world = m_camera->ScreenToWorld(Vec3(screenPosition, -kCameraZ));
  if (!board->WorldRect().Contains(Vec2(world))) return;  // Nothing hit: the magnifier stays.
  m_loupe->UpdatePosition(screenPosition, Vec2(world));
}

DOTLOOM_COMPONENT(CameraManager)

}  // namespace dotloom
