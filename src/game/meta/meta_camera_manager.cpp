/*
 * Turns a zoom and a wished position into a camera that stays on the world. Gestures, direct
 * placements and the tweens of MetaExtensions all end in InternalUpdate, which sizes the view from
 * the stored zoom, tells the listeners, cuts the position to the bounds and copies the result to
 * the additional cameras. SetZoom only records a value, so an update has to follow it. Init must
 * come first, as it supplies the bounds that everything else is measured against.
 */
#include "game/meta/meta_camera_manager.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "game/meta/meta_preview.h"

namespace dotloom {

// Listeners of OnSetDefaultCameraSize must be added before this call. A camera of size 5 that the
// fit takes to 10 raises 0.5. The update is repeated a frame later to pick up an aspect that has
// changed by then, without raising that event again.
void MetaCameraManager::Init(const Rect& bounds) {
  m_zeroBounds = bounds;
  const float before = m_camera ? m_camera->OrthographicSize() : 1;
  InternalUpdate(CameraPos());
  const float after = m_camera ? m_camera->OrthographicSize() : 1;
  if (after != 0) OnSetDefaultCameraSize.Raise(before / after);
  StartRoutine(UpdateNextFrame());
}

Task<> MetaCameraManager::UpdateNextFrame() {
  co_await NextFrame();
  InternalUpdate(CameraPos());
}

Vec2 MetaCameraManager::CameraPos() const { return m_camera ? Vec2(m_camera->GetNode()->Position()) : Vec2(0); }

// The orthographic size is half the height: size 5 at aspect 2 gives a view of 20 by 10.
Vec2 MetaCameraManager::ViewSize(float orthographicSize) const {
  const float aspect = m_camera ? m_camera->Aspect() : 1;
  return {2 * orthographicSize * aspect, 2 * orthographicSize};
}

Vec2 MetaCameraManager::Size() const { return ViewSize(m_camera ? m_camera->OrthographicSize() : 0); }

// Applies no limits; the callers do. The static copy outlives this component, which lets
// SetLastZoom bring the zoom back in a later scene.
void MetaCameraManager::SetZoom(float zoom) {
  m_zoom = zoom;
  _lastZoom = zoom;
}

void MetaCameraManager::InternalUpdate(Vec2 cameraPos) {
  // While disabled, a zoom set by a caller is still stored and takes effect at the first update
  // after enabling.
  if (m_disabled || !m_camera) return;
  const float width = m_zeroBounds.width;
  const float height = m_zeroBounds.height;
  const float aspect = m_camera->Aspect();
  // Takes the smaller of the two candidate heights, so neither side leaves the world. For a world
  // of 20 by 10, aspect 2.5 gives height 8 and a view of 20 by 8, while aspect 1 gives height 10
  // and a view of 10 by 10.
  const float base = aspect > 0 && width / aspect <= height ? width / aspect : height;
  m_defaultOrtoSize = base / 2;
  // A zoom of zero is never inverted.
  if (m_zoom > 0) m_camera->SetOrthographicSize(m_defaultOrtoSize / m_zoom);
  // Raised on pans too. Listeners see the new size but still the old position.
  OnChangeZoom.Raise(m_zoom);
  // The cut reads the camera's current size, so it has to follow the resize above.
  const Vec2 place = CutCameraPosWithBounds(cameraPos);
  m_camera->GetNode()->SetPosition(Vec3(place, kCameraZ));
  for (const Handle<Camera>& extra : _additionalCameras) {
    if (!extra) continue;
    extra->SetOrthographicSize(m_camera->OrthographicSize());
    extra->GetNode()->SetPosition(m_camera->GetNode()->Position());
  }
}

void MetaCameraManager::SetPositionAndZoomInsideBounds(Vec3 position, float zoomKoef) {
  SetZoom(std::min(m_maxZoom, zoomKoef));
  InternalUpdate(Vec2(position));
}

Vec2 MetaCameraManager::CutCameraPosWithBounds(Vec2 cameraPos) const {
  const Vec2 view = Size();
  Vec2 place = cameraPos;
  for (int axis = 0; axis < 2; ++axis) {
    const float low = axis == 0 ? m_zeroBounds.x : m_zeroBounds.y;
    const float extent = axis == 0 ? m_zeroBounds.width : m_zeroBounds.height;
    // A view wider than the world cannot be kept inside it, so it is centred on this axis.
    if (view[axis] > extent) {
      place[axis] = low + extent / 2;
      continue;
    }
    // Works on the view's low edge. In a world from 0 to 100 with a view of 40, a camera at 10 has
    // its edge at -10, moved to 0, and ends at 20; one at 95 ends at 80.
    float left = place[axis] - view[axis] / 2;
    if (left < low) left = low;
    if (left + view[axis] > low + extent) left = low + extent - view[axis];
    place[axis] = left + view[axis] / 2;
  }
  return place;
}

float MetaCameraManager::UnitsPerPixel() const {
  if (!m_camera) return 0;
  const float pixels = m_camera->PixelViewport().height;
  return pixels > 0 ? 2 * m_camera->OrthographicSize() / pixels : 0;
}

// The camera goes against the finger, so the world follows it: at 0.01 units per pixel, a drag of
// 100 pixels to the right moves the camera 1 unit left.
void MetaCameraManager::Move(Vec2 deltaPos) { InternalUpdate(CameraPos() - deltaPos * UnitsPerPixel()); }

void MetaCameraManager::ChangeZoom(float koef) {
  SetZoom(std::min(m_maxZoom, std::max(1.0f, m_zoom * koef)));
  InternalUpdate(CameraPos());
}

void MetaCameraManager::Scroll(float delta) {
  // Each notch multiplies, so two notches take zoom 1 to 1.21 and two back return it, unless a
  // limit was met on the way.
  SetZoom(std::min(m_maxZoom, std::max(1.0f, std::pow(kWheelStep, delta) * m_zoom)));
  InternalUpdate(CameraPos());
}

void MetaCameraManager::SwitchLoupeOnOff(bool) { throw std::logic_error("not implemented"); }
void MetaCameraManager::ForceZoomOut() { throw std::logic_error("not implemented"); }

void MetaCameraManager::Describe(Fields& fields) {
  fields("camera", m_camera)("maxZoom", m_maxZoom)("workspaceRect", m_cameraSpace)("additionalCameras",
                                                                                   _additionalCameras);
}

DOTLOOM_COMPONENT(MetaCameraManager)

namespace MetaExtensions {

void MetaCameraPosAndZoom::SetPosAndZoom(float way) const {
  if (!cameraManager) return;
  const float t = std::clamp(way, 0.0f, 1.0f);
  const Vec3 position = startPos + (endPos - startPos) * t;
  cameraManager->SetPositionAndZoomInsideBounds(position, startZoom + (endZoom - startZoom) * t);
}

Tween DOMove(Handle<MetaCameraManager> cameraManager, Vec3 endValue, float duration, bool snapping) {
  const Vec3 start(cameraManager->CameraPos(), 0);
  // Cut beforehand so that the tween ends where the camera can really stand; otherwise it would
  // push against the edge for the rest of its time.
  const Vec3 end(cameraManager->CutCameraPosWithBounds(Vec2(endValue)), endValue.z);
  return Tweens::Value<Vec3>(cameraManager, start, end, duration, [cameraManager, snapping](Vec3 value) {
    if (cameraManager) cameraManager->InternalUpdate(Vec2(snapping ? glm::round(value) : value));
  });
}

Tween DOMoveAndZoom(Handle<MetaCameraManager> cameraManager, Vec3 endPos, float endZoom, float duration,
                    bool snapping) {
  // The end position is not cut here, because the limits depend on the zoom of each step;
  // InternalUpdate applies them. Snapping rounds the progress itself, so the camera jumps to the
  // end halfway through.
  MetaCameraPosAndZoom state{.cameraManager = cameraManager,
                             .startZoom = cameraManager->Zoom(),
                             .startPos = Vec3(cameraManager->CameraPos(), 0),
                             .endZoom = std::max(endZoom, 1.0f),
                             .endPos = endPos};
  return Tweens::Value<float>(cameraManager, 0, 1, duration,
                              [state, snapping](float way) { state.SetPosAndZoom(snapping ? std::round(way) : way); });
}

Tween DOScale(Handle<MetaPreview> preview, Vec3 endScale, float duration, bool snapping) {
  // Only x and y are animated towards the target; the z of endScale is ignored.
  const float holderZ = preview->GetNode()->LocalScale().z;
  return Tweens::To(
      preview, [preview] { return preview->Scale(); },
      [preview, snapping](Vec3 scale) { preview->SetScale(snapping ? glm::round(scale) : scale); },
      Vec3(endScale.x, endScale.y, holderZ), duration);
}

}  // namespace MetaExtensions
}  // namespace dotloom
