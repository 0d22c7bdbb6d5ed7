// The camera over the colouring board: it frames the picture in the game screen's board area, pans and zooms within
// bounds, runs the animated moves (centre button, cell finder, interstitials, tutorials, win screen) and keeps the
// glitter cameras and the magnifier in step.
#pragma once

#include <optional>
#include <vector>

#include "base/event.h"
#include "base/math.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"
#include "game/coloring/board/camera_rules.h"

namespace dotloom {

class Animator;
class Camera;
class Loupe;

// What the win screen and the tutorials drive, whichever scene's camera it is.
class CameraManagerBase : public Component {
 public:
  virtual bool IsCameraManagerDisabled() const = 0;
  virtual void SetCameraManagerDisabled(bool disabled) = 0;
  virtual void SwitchLoupeOnOff(bool on) = 0;
  virtual void ForceZoomOut() = 0;
  virtual Handle<Camera> MainCamera() const = 0;
};

class CameraManager final : public CameraManagerBase {
 public:
  static constexpr float kCameraZ = -10;
  // The viewport reaches this many canvas units above the board area.
  static constexpr float kViewportExtra = 300;
  static constexpr float kMinOrtoSize = 1.2f;
  static constexpr float kWheelStep = 1.1f;
  static constexpr float kOverZoomAllowance = 0.5f;
  // A glitter emitter spreads its sparks over this many times its camera's view, each way.
  static constexpr float kGlitterEmitterCover = 1.5f;

  // Raised after every camera change.
  Event<> InternalUpdateCallback;

  static Handle<CameraManager> Instance();

  // The picture's size in cells. Takes the board area from the game screen and lays out on the next frame.
  void Init(int width, int height);
  void UpdateCameraView() { UpdateCamera({0, 0}); }
  void Move(Vec2 screenDelta);
  void ChangeZoom(float factor);
  void EndZoom();
  void Scroll(float notches);
  void UpdateLoupe(Vec2 screenPosition);
  void CenterateCamera();
  void DoubleTapZoomCamera();
  void CamMoveInterCenter(bool isZoomOut);
  // Zooms all the way in on a world point; the fraction has no effect.
  void ZoomInPixel(Vec2 point, float fraction, Action<> onEndAnimation);
  void MoveToPosition(Action<Vec2, bool> action);
  void MoveToPositionBack(Action<> action);

  bool IsCameraManagerDisabled() const override { return m_disabled; }
  void SetCameraManagerDisabled(bool disabled) override { m_disabled = disabled; }
  void SwitchLoupeOnOff(bool on) override;
  void ForceZoomOut() override;
  Handle<Camera> MainCamera() const override { return m_camera; }

  float Zoom() const { return m_zoom; }
  float MaxZoom() const { return m_maxZoom; }
  float CellSizeCoefficient() const { return m_zoom / m_maxZoom; }
  float FullScreenRatio() const { return MaxZoomForFullScreenImage / m_maxZoom; }
  float RecommendMaxZoom() const { return m_maxZoom + kOverZoomAllowance; }
  float Aspect() const;
  Vec2 CameraPos() const;
  Handle<Node> WorkspaceRect() const { return m_cameraSpace; }
  Handle<Loupe> GetLoupe() const { return m_loupe; }
  float AlphaMystery() const { return _alphaMystery; }
  bool IsInCenter() const { return _isInCenter; }
  const board::CameraBounds& Bounds() const { return m_boundsPair; }
  float MinPercentZoomToActivateFadeMystery() const { return m_minPercentMystery; }
  void SetMinPercentZoomToActivateFadeMystery(float percent) { m_minPercentMystery = percent; }
  // A value not above the minimum becomes the minimum + 1, so the minimum is written first.
  void SetMaxPercentZoomToDeactivateFadeMystery(float percent);
  float MaxPercentZoomToDeactivateFadeMystery() const { return _maxPercentZoomToDeactivateFadeMystery; }

  float MaxZoomForFullScreenImage = 1;
  float DefaultOrtoSize = 1;
  float MaxOrtoSize = 1;
  Rect DefaultRect{0, 0, 1, 1};

  // camera, loupeCamera, backCamera, canvas, cameraSpace, loupe, centrateButton, glitterCameras, glitterParticles
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;

  Task<> FirstLayout();
  // The whole-picture view and the zooms derived from it, for the board area as it is now.
  void TakeStartView();
  void UpdateCamera(Vec2 worldDelta);
  void UpdateCameraNow(Vec2 worldDelta);
  // The board area's height and its top's offset below the canvas top, as the camera's viewport follows them.
  Vec2 SpacePlacement() const;
  void SetCameraSize(float size);
  void SetCameraPos(Vec3 position);
  // Where the camera draws on the screen, for its own changes; none when they may show elsewhere too.
  std::optional<Rect> CameraScreenArea() const;
  void ResizeEmitters();
  Rect ViewRect(float orthoSize, Vec2 centre) const;
  const Rect& BoundsFor(float zoom) const { return zoom > 1 ? m_boundsPair.m_bounds : m_boundsPair.m_zeroBounds; }
  void SetCenterButton(bool isInCenter);
  void StartCentring();
  // Moves size and position linearly to the target on the game clock; `onEnd` runs once the target is reached.
  Task<> Animate(float seconds, float targetSize, Vec3 targetPos, bool centring, Action<> onEnd = {});
  Task<> StepBackZoom();
  Task<> ZoomInPixelRoutine(Vec2 point, Action<> onEnd);
  Task<> MoveToPositionRoutine(Action<Vec2, bool> action);
  Task<> Glide(Vec3 target);
  Task<> MoveToPositionBackRoutine(Action<> action);
  Task<> ForceZoomOutRoutine();

  float _maxPercentZoomToDeactivateFadeMystery = 100;
  float m_minPercentMystery = 0;
  float _alphaMystery = 1;
  float _prevZoom = 1;
  Vec3 _prevTargetPos;
  Vec3 m_initPos;
  Vec3 m_targetPos;
  float m_targetStartZoom = 1;
  float m_zoomThreshold = 1;
  float m_targetZoom = 1;
  float m_initZoom = 1;
  bool m_isCentrating = false;
  bool _isInCenter = false;
  bool m_disabled = false;
  Handle<Animator> m_centrateButtonAnimator;
  Routine zoomRoutine;
  board::CameraBounds m_boundsPair;
  float m_zoom = 1;
  float m_maxZoom = 1;
  Handle<Node> m_canvasRectTransform;
  Handle<Camera> m_camera;
  Handle<Camera> m_backCamera;
  Handle<Camera> m_loupeCamera;
  Handle<Node> m_cameraSpace;
  Handle<Loupe> m_loupe;
  std::vector<Handle<Camera>> m_glitterCameras;
  std::vector<Handle<Node>> m_glitterParticles;
  Vec2 _posForTutorial;
  // The magnifier's precision in world units, which sets the maximum zoom.
  float m_precision = 0;
  // The board area's height and its offset from the canvas top when the camera was last fitted to it; empty before
  // the first layout.
  std::optional<Vec2> m_fittedSpace;
};

}  // namespace dotloom
