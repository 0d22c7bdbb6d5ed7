// The meta world's camera: fitted so that at zoom 1 it shows as much of the world as it can without leaving it, panned
// by a finger and zoomed by two or the wheel between 1 and its largest zoom, and never showing what lies outside the
// world when the world is larger than the view. The animated flights to objects are in MetaExtensions.
#pragma once

#include <vector>

#include "base/event.h"
#include "base/math.h"
#include "engine/tween/tween.h"
#include "game/coloring/camera_manager.h"

namespace dotloom {

class Camera;
class MetaPreview;

// Fields: camera, maxZoom, workspaceRect, additionalCameras.
class MetaCameraManager : public CameraManagerBase {
 public:
  static constexpr float kCameraZ = -10;
  static constexpr float kWheelStep = 1.1f;

  Event<float> OnChangeZoom;            // At every update, with the zoom.
  Event<float> OnSetDefaultCameraSize;  // Once, by Init: the size before the first fit over the size after it.

  // The world's extent.
  void Init(const Rect& bounds);
  Vec2 CameraPos() const;
  Vec2 Size() const;  // The view in world units.
  float Zoom() const { return m_zoom; }
  void SetZoom(float zoom);
  float MaxZoom() const { return m_maxZoom; }
  float DefaultOrtoSize() const { return m_defaultOrtoSize; }
  const Rect& WorldRect() const { return m_zeroBounds; }
  Handle<Node> WorkspaceRect() const { return m_cameraSpace; }
  static float LastZoom() { return _lastZoom; }
  static void ResetLastZoom() { _lastZoom = 1; }

  void InternalUpdate(Vec2 cameraPos);
  void InternalUpdateWithDelta(Vec2 cameraDeltaPos) { InternalUpdate(CameraPos() + cameraDeltaPos); }
  void SetPositionInsideBounds(Vec3 position) { InternalUpdate(Vec2(position)); }
  void SetPositionAndZoomInsideBounds(Vec3 position, float zoomKoef);
  Vec2 CutCameraPosWithBounds(Vec2 cameraPos) const;
  // Gestures: a pan in screen pixels, a pinch factor, wheel notches.
  void Move(Vec2 deltaPos);
  void ChangeZoom(float koef);
  void Scroll(float delta);
  void SetLastZoom() { SetZoom(_lastZoom); }

  bool IsCameraManagerDisabled() const override { return m_disabled; }
  void SetCameraManagerDisabled(bool disabled) override { m_disabled = disabled; }
  void SwitchLoupeOnOff(bool on) override;  // Not here: throws.
  void ForceZoomOut() override;             // Not here: throws.
  Handle<Camera> MainCamera() const override { return m_camera; }

  void Describe(Fields& fields) override;

 private:
  // World units per screen pixel, vertically.
  float UnitsPerPixel() const;
  Vec2 ViewSize(float orthographicSize) const;
  Task<> UpdateNextFrame();

  static inline float _lastZoom = 1;

  Rect m_zeroBounds;
  float m_zoom = 1;
  float m_maxZoom = 1;
  float m_defaultOrtoSize = 1;
  Handle<Camera> m_camera;
  Handle<Node> m_cameraSpace;
  std::vector<Handle<Camera>> _additionalCameras;
  bool m_disabled = false;
};

// Animations of the meta camera and the preview bubble; each is owned by its target, so that it stops with it.
namespace MetaExtensions {

// A combined move and zoom, stepped by its progress from 0 to 1.
struct MetaCameraPosAndZoom {
  Handle<MetaCameraManager> cameraManager;
  float startZoom = 1;
  Vec3 startPos{0};
  float endZoom = 1;
  Vec3 endPos{0};

  void SetPosAndZoom(float way) const;
};

// With snapping, every animated value is rounded to a whole number at each step.
Tween DOMove(Handle<MetaCameraManager> cameraManager, Vec3 endValue, float duration, bool snapping = false);
Tween DOMoveAndZoom(Handle<MetaCameraManager> cameraManager, Vec3 endPos, float endZoom, float duration,
                    bool snapping = false);
Tween DOScale(Handle<MetaPreview> preview, Vec3 endScale, float duration, bool snapping = false);

}  // namespace MetaExtensions

}  // namespace dotloom
