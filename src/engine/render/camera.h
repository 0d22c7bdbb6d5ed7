// A view of the world along its node's +z, drawn onto the screen or into a texture.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/fields.h"

namespace dotloom {

enum class CameraClear { Color, Depth, Nothing };  // Color clears the depth too.
DOTLOOM_ENUM_NAMES(CameraClear, Color, Depth, Nothing)

// A set of layers. In a template: their names, or "All", and "-name" to leave one out.
struct LayerMask {
  uint32_t bits = ~0u;

  bool Has(int layer) const { return (bits >> layer & 1) != 0; }
};
DOTLOOM_FIELD_TYPE(LayerMask)

class Camera final : public Component {
 public:
  // The enabled cameras in drawing order: by rising depth.
  static std::vector<Handle<Camera>> AllEnabled();
  // The first of them that is marked `main`.
  static Handle<Camera> Main();

  bool IsOrthographic() const { return m_orthographic; }
  float OrthographicSize() const { return m_orthographicSize; }  // Half the view's height.
  float FieldOfView() const { return m_fieldOfView; }            // Vertical, in degrees.
  void SetOrthographic(bool orthographic) { Change(m_orthographic, orthographic); }
  void SetOrthographicSize(float size) { Change(m_orthographicSize, size); }
  void SetFieldOfView(float degrees) { Change(m_fieldOfView, degrees); }
  void SetClipPlanes(float nearPlane, float farPlane);

  // In shares of the target. It may overhang: the view still spans all of it, and the overhang is cut off.
  const Rect& Viewport() const { return m_viewport; }
  void SetViewport(const Rect& viewport) { Change(m_viewport, viewport); }
  Rect PixelViewport() const;
  Vec2i TargetSize() const;
  // Width over height: the pixel viewport's, unless one was set.
  float Aspect() const;
  void SetAspect(std::optional<float> aspect) { Change(m_aspect, aspect); }
  // The narrowest aspect at which the size is half the view's height. A narrower view keeps that aspect's width and
  // grows taller instead, so that what fits across the view at that aspect still fits. None: the size is always half
  // the height.
  void SetNarrowestAspect(std::optional<float> aspect) { Change(m_narrowestAspect, aspect); }
  // How many times the size the view's half height is over this viewport: 1 unless it is narrower than the narrowest.
  float HeightScaleFor(const Rect& viewport) const;
  float HeightScale() const { return HeightScaleFor(m_viewport); }

  float Depth() const { return m_depth; }
  CameraClear Clear() const { return m_clear; }
  Color Background() const { return m_background; }
  bool SeesLayer(int layer) const { return m_layers.Has(layer); }
  void SetDepth(float depth) { Change(m_depth, depth); }
  void SetClear(CameraClear clear) { Change(m_clear, clear); }
  void SetBackground(Color color) { Change(m_background, color); }
  void SetCullingMask(uint32_t mask) { Change(m_layers.bits, mask); }

  const std::shared_ptr<RenderTexture>& Target() const { return m_target; }  // Null is the screen.
  void SetTarget(std::shared_ptr<RenderTexture> target) { Change(m_target, std::move(target)); }
  // Draws into the target texture now, even while disabled. False when there is no target or no graphics device.
  // SHOWN false for a target that is never on the screen, which then is not drawn again for it.
  bool Render(bool shown = true);

  Mat4 ViewMatrix() const;  // The node's scale plays no part.
  Mat4 ProjectionMatrix() const;

  // In screen and viewport points, z is the distance in front of the camera.
  Vec3 WorldToViewport(Vec3 world) const;
  Vec3 ViewportToWorld(Vec3 point) const;
  Vec3 ScreenToViewport(Vec3 point) const;
  Vec3 ViewportToScreen(Vec3 point) const;
  Vec3 WorldToScreen(Vec3 world) const { return ViewportToScreen(WorldToViewport(world)); }
  Vec3 ScreenToWorld(Vec3 point) const { return ViewportToWorld(ScreenToViewport(point)); }
  Ray ScreenPointToRay(Vec2 point) const;  // From the near plane.

  // orthographic, size, fieldOfView, near, far, viewport, depth, clear, background, layers, main
  void Describe(Fields& fields) override;

 private:
  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  void Change(T& member, T value) {
    if (member == value) return;
    member = std::move(value);
    NoteChange();
  }
  void NoteChange() const;
  Vec2 HalfViewAt(float distance) const;

  bool m_orthographic = true;
  float m_orthographicSize = 5;
  float m_fieldOfView = 60;
  float m_near = 0.3f;
  float m_far = 1000;
  Rect m_viewport{0, 0, 1, 1};
  std::optional<float> m_aspect;
  std::optional<float> m_narrowestAspect;
  float m_depth = 0;
  CameraClear m_clear = CameraClear::Color;
  Color m_background = Color::White();
  LayerMask m_layers;
  bool m_main = false;
  std::shared_ptr<RenderTexture> m_target;
};

}  // namespace dotloom
