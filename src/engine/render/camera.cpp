/*
 * Turns a node's pose and the camera's settings into view and projection matrices, and converts
 * points between world, viewport and screen. The projection and the world conversions both take
 * the view's extent from HalfViewAt, so a picked point agrees with the picture. Enabled cameras
 * are kept in one shared list, sorted by depth when asked for. A setter that changes a value
 * requests a redraw through NoteChange.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/enabled_list.h"
#include "engine/render/graphics_device.h"
#include "engine/render/screen.h"

namespace dotloom {
namespace {

// Stands in for a length of zero, which a projection would divide by.
constexpr float kTiny = 1e-6f;

EnabledList<Camera> g_enabled;

Vec2 NonZero(Vec2 size) { return {size.x == 0 ? kTiny : size.x, size.y == 0 ? kTiny : size.y}; }

}  // namespace

DOTLOOM_COMPONENT(Camera)

LayerMask FieldTraits<LayerMask>::Parse(const FieldValue& value) {
  LayerMask mask{0};
  // Items apply in order to an empty mask: "All" and then "-name" leaves that layer out, while
  // "-name" before "All" has no effect.
  value.ForEachItem([&](const FieldValue& item) {
    const std::string& name = item.Text();
    if (name.starts_with('-')) {
      mask.bits &= ~(1u << item.Layer(name.substr(1)));
    } else {
      mask.bits |= name == "All" ? LayerMask().bits : 1u << item.Layer(name);
    }
  });
  return mask;
}

std::vector<Handle<Camera>> Camera::AllEnabled() {
  std::vector<Handle<Camera>> cameras = g_enabled.Members();
  // The sort is stable, so cameras of equal depth keep their order in the list.
  std::ranges::stable_sort(cameras, {}, [](const Handle<Camera>& camera) { return camera->m_depth; });
  return cameras;
}

Handle<Camera> Camera::Main() {
  for (const Handle<Camera>& camera : AllEnabled()) {
    if (camera->m_main) return camera;
  }
  return nullptr;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  Change(m_near, nearPlane);
  Change(m_far, farPlane);
}

Vec2i Camera::TargetSize() const { return m_target ? m_target->Size() : Screen::Size(); }

Rect Camera::PixelViewport() const {
  const Vec2 size = TargetSize();
  return Rect::FromCorners(m_viewport.Min() * size, m_viewport.Max() * size);
}

float Camera::Aspect() const {
  const Vec2 size = NonZero(PixelViewport().Size());
  return m_aspect.value_or(size.x / size.y);
}

float Camera::HeightScaleFor(const Rect& viewport) const {
  if (!m_narrowestAspect) return 1;
  const Vec2 target = TargetSize();
  const Vec2 size = NonZero(Vec2(viewport.width, viewport.height) * target);
  const float aspect = m_aspect.value_or(size.x / size.y);
  // With a narrowest aspect of 0.75, a view at 0.5 is scaled by 1.5; its half width, size * 1.5 *
  // 0.5, is still size * 0.75.
  return aspect > 0 && aspect < *m_narrowestAspect ? *m_narrowestAspect / aspect : 1;
}

bool Camera::Render(bool shown) {
  GraphicsDevice* device = GraphicsDevice::Current();
  if (!device || !m_target) return false;
  device->DrawToTarget(*this, shown);
  return true;
}

Mat4 Camera::ViewMatrix() const {
  const Handle<Node> node = GetNode();
  // The inverse of the node's pose: the translation applies first, then the conjugate, which
  // undoes a unit rotation.
  return glm::translate(glm::mat4_cast(glm::conjugate(node->Rotation())), -node->Position());
}

Mat4 Camera::ProjectionMatrix() const {
  // In perspective the view's extent shrinks to nothing at distance zero, so the near plane is
  // raised before it is measured.
  const float nearPlane = m_orthographic ? m_near : std::max(m_near, kTiny);
  const Vec2 half = HalfViewAt(nearPlane);
  return m_orthographic ? glm::ortho(-half.x, half.x, -half.y, half.y, nearPlane, m_far)
                        : glm::frustum(-half.x, half.x, -half.y, half.y, nearPlane, m_far);
}

Vec3 Camera::WorldToViewport(Vec3 world) const {
  const Vec3 seen = ViewMatrix() * Vec4(world, 1);
  // Behind a perspective camera the half view is negative and mirrors the point through the
  // centre; the negative z tells such points apart.
  return {Vec2(seen) / HalfViewAt(seen.z) / 2.0f + 0.5f, seen.z};
}

Vec3 Camera::ViewportToWorld(Vec3 point) const {
  const Handle<Node> node = GetNode();
  // Undoes WorldToViewport: shares from 0 to 1 become -1 to 1, then offsets at that distance.
  return node->Position() + node->Rotation() * Vec3((Vec2(point) * 2.0f - 1.0f) * HalfViewAt(point.z), point.z);
}

Vec3 Camera::ScreenToViewport(Vec3 point) const {
  const Rect pixels = PixelViewport();
  return {(Vec2(point) - pixels.Min()) / NonZero(pixels.Size()), point.z};
}

Vec3 Camera::ViewportToScreen(Vec3 point) const {
  const Rect pixels = PixelViewport();
  return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Ray Camera::ScreenPointToRay(Vec2 point) const {
  const Vec2 offset = Vec2(ScreenToViewport({point, 0})) * 2.0f - 1.0f;
  // The half view at distance 1 gives the ray's slope. Orthographic rays are parallel, so there
  // the point moves only the origin.
  const Vec3 direction(m_orthographic ? Vec2() : offset * HalfViewAt(1), 1);
  return {ScreenToWorld({point, m_near}), GetNode()->Rotation() * glm::normalize(direction)};
}

void Camera::Describe(Fields& fields) {
  fields("orthographic", m_orthographic)("size", m_orthographicSize)("fieldOfView", m_fieldOfView);
  fields("near", m_near)("far", m_far)("viewport", m_viewport)("depth", m_depth);
  fields("clear", m_clear)("background", m_background)("layers", m_layers)("main", m_main);
}

void Camera::OnEnable() { g_enabled.Add(this); }

void Camera::OnDisable() { g_enabled.Remove(this); }

void Camera::NoteChange() const {
  // A disabled camera can be changed without asking for a frame.
  if (IsActiveAndEnabled()) World::RequestRedraw();
}

Vec2 Camera::HalfViewAt(float distance) const {
  const float halfHeight =
      HeightScale() * (m_orthographic ? m_orthographicSize : distance * std::tan(glm::radians(m_fieldOfView) / 2));
  // A field of view of 60 degrees at distance 10 gives a half height of about 5.77. The width
  // follows from the height already scaled, and neither is left at zero for callers that divide by
  // it.
  return NonZero({halfHeight * Aspect(), halfHeight});
}

}  // namespace dotloom
