// The orthographic camera over a 3D model: it turns around the model, zooms between sizes 6 and 21, pans without
// letting the world's origin leave the view, toggles between a close view and the overview with the centre button,
// fits its viewport to the game screen's workspace and plays the short moves of the centre button, the interstitial
// and the win screen. It also drives the 3D magnifier. The camera starts inside the model, so its near plane is
// negative.
#pragma once

#include <limits>
#include <vector>

#include "base/enum_names.h"
#include "base/event.h"
#include "base/math.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/session/loupe.h"

namespace dotloom {

class Animator;
class Camera;
class CameraManager3D;

// The magnifier of the 3D game: it always magnifies as if the model were at the closest zoom.
class Loupe3D : public Loupe {
 public:
  static constexpr float kTopAllowance = 130;

  void UpdatePosition(Vec2 screenPosition, Vec2 worldPosition) override;
  bool IsLoopEnabled() const override;

  // loupeCamera, cameraManager, workspaceRect, picture (and the magnifier's own fields)
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;

  Handle<Camera> m_loupeCameraComponent;
  Handle<CameraManager3D> m_cameraManager;
  Handle<Node> m_workspaceRect;
  Handle<Node> m_picture;
};

class CameraManager3D final : public CameraManagerBase {
 public:
  static constexpr int NORMAL_ORTHOGRAPHIC_SIZE = 10;
  static constexpr int NORMAL_DIFFERENCE_ORTHOGRAPHIC_SIZE = 10;
  static constexpr float kViewportExtra = 150;
  // The width over height of the phone's view of the model: its camera space and the extra above it. The overview
  // size frames the model at it; narrower views keep its width.
  static constexpr float kFrameAspect = 1080.0f / (1260 + kViewportExtra);
  static constexpr float kPitchLimit = 80;
  static constexpr float kDepthShare = 0.85f;
  static constexpr float kInterSeconds = 0.5f;
  static constexpr float kInterZoom = 1.1f;
  static constexpr float kLoupeSizeShare = 0.9f;
  static inline const Vec3 kFirstCentrePosition{-0.06f, -1.2f, -1.2f};

  // The camera manager of the 3D scene, or null.
  static Handle<CameraManager3D> Instance() { return Sole<CameraManager3D>::Get(); }

  void Init();
  void UpdateCameraView();
  void ChangeOrtoSize(float newSize);
  void MoveCamera(float dx, float dy, float dz);
  void RotateCamera(float deltaAngleX, float deltaAngleY);
  void CenterateCamera(Action<> onComplete);
  void CamMoveInterCenter(bool isZoomOut);
  void UpdateLoupe(float x, float y);
  void SendZPartToVoxes();

  bool IsCameraManagerDisabled() const override { return m_disabled; }
  void SetCameraManagerDisabled(bool disabled) override { m_disabled = disabled; }
  void SwitchLoupeOnOff(bool on) override;
  void ForceZoomOut() override;
  Handle<Camera> MainCamera() const override { return m_camera; }

  Handle<Loupe3D> Loupe() const { return m_loupe; }
  int MaxOrtoSize() const { return m_maxOrtographicSize; }
  int MinOrtoSize() const { return m_minOrtographicSize; }
  bool IsCentered() const { return _isInCenter; }
  bool isInCenter() const { return _isInCenter; }
  bool IsAnimating() const { return _isAnimating; }
  // When the player last turned, moved or zoomed the camera, by Time::Now(); -infinity before the first.
  double LastMoved() const { return m_lastMoved; }
  Handle<Node> CameraSpace() const { return m_cameraSpace; }
  // The centre button, whose animation this manager drives.
  Handle<Node> CentrateButton() const;
  // The depth value of an orthographic size: 0 from 17.85 up, 1 at the closest zoom.
  static float DepthOf(float size, float min, float max);

  // canvas, camera, cameraSpace, voxTransform, loupe, centrateButtonAnimator, saveCamera
  void Describe(Fields& fields) override;

 private:
  struct Pose {
    float size = 0;
    Quat rotation{1, 0, 0, 0};
    Vec3 position{0};
  };

  void OnCreate() override;
  void OnDestroy() override;
  void Decentrate();
  Pose CurrentPose(bool world) const;
  void ApplyPose(const Pose& pose, bool world);
  Task<> AnimatePose(Pose from, Pose to, float seconds, bool world, bool sendDepth);
  Task<> CentrateRoutine();
  Task<> ForceZoomOutRoutine(Pose from, Pose to, Rect fromViewport, Rect toViewport);
  void SetCentreFlag();

  bool m_disabled = false;
  double m_lastMoved = -std::numeric_limits<double>::infinity();
  std::vector<Action<>> _onCenteringComplete;
  float _prevZoom = 0;
  Vec3 _prevTargetPos{0};
  Quat _prevRot{1, 0, 0, 0};
  bool m_isStartCentrate = true;
  Handle<Node> m_canvasRectTransform;
  Handle<Camera> m_camera;
  Handle<Node> m_cameraSpace;
  float _animCentrationTime = 0.3f;
  Handle<Node> _voxTransform;
  Handle<Loupe3D> m_loupe;
  Handle<Animator> m_centrateButtonAnimator;
  Handle<Camera> m_saveCamera;
  int m_minOrtographicSize = 6;
  int m_maxOrtographicSize = 21;
  bool _isAnimating = false;
  bool _isInCenter = true;
  Quat _initRotation{1, 0, 0, 0};
  Vec3 _initPosition{0};
  float _initOrtographicSize = -1;
  Quat _centrateRotation{1, 0, 0, 0};
  Vec3 _centratePosition{0};
  float _centrateOrtographicSize = -1;
};

// Which of the centre button's actions its button runs: the 3D camera's, or the 2D board's.
enum class CenterButtonClick : int32_t { Click, Click2D };
DOTLOOM_ENUM_NAMES(CenterButtonClick, Click, Click2D)

// The centre button of both game screens.
class CenterButton3D : public Component {
 public:
  void Click();
  void Click2D();

  void Describe(Fields& fields) override;  // cameraManager, click

 private:
  void OnFirstFrame() override;

  Handle<CameraManager> m_cameraManager2d;
  Handle<CameraManager3D> _cameraManager;
  CenterButtonClick m_click = CenterButtonClick::Click;
};

}  // namespace dotloom
