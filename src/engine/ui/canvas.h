// The top of a tree of UI nodes: sizes it to the screen, draws it in sibling order and finds what a pointer hits.
#pragma once

#include <optional>

#include "base/enum_names.h"
#include "engine/render/drawable.h"

namespace dotloom {

class Camera;

enum class CanvasMode {
  Overlay,  // Over every camera's picture. World units are screen pixels.
  Camera,   // Fills a camera's view at some distance in front of it. Without a camera it is an overlay.
  World,    // Stands wherever its node is put.
};
DOTLOOM_ENUM_NAMES(CanvasMode, Overlay, Camera, World)

// A canvas inside another takes the outermost one's mode, camera and scale. It is drawn in its place among its
// siblings, unless it overrides the sorting, which also frees it from the masks above it.
class Canvas : public UiDrawable {
 public:
  static constexpr Vec2 kPhoneSize{1080, 1920};
  static constexpr Vec2 kTabletSize{1536, 2048};

  // Which of the two sizes canvases are scaled to. Until this is called, the screen's shape decides.
  static void SetTablet(std::optional<bool> tablet);
  static bool IsTablet();

  static std::vector<Handle<Canvas>> AllEnabled();  // In the order they were enabled.

  Handle<Canvas> Root() const;  // The outermost canvas; may be this one.
  bool IsRoot() const { return Root() == this; }

  CanvasMode Mode() const { return Root()->m_mode; }
  Handle<Camera> GetCamera() const;  // Null for an overlay. A world canvas without one uses the main camera.
  void SetCamera(Handle<Camera> camera);

  // Higher sorting orders are drawn later and hit first. An inner canvas's counts only when it overrides the sorting.
  bool SortsItself() const { return m_overrideSorting || IsRoot(); }

  // The size this outermost canvas is scaled to; none takes the phone or tablet size.
  void SetReferenceSize(std::optional<Vec2> size);

  // Screen pixels to a canvas unit. The reference size always fits, and the canvas is larger along one axis.
  float ScaleFactor() const;
  Rect PixelRect() const;  // What the canvas covers on the screen.

  // Screen points are pixels from the bottom left.
  Vec2 WorldToScreen(Vec3 world) const;
  Ray ScreenRay(Vec2 screen) const;

  // Gives an outermost canvas's node its size, place and scale. Done every frame, before input and before drawing.
  void FitToScreen();

  bool IsOverlay() const override { return SortsItself() && Mode() != CanvasMode::World && !GetCamera(); }
  bool IsSeenBy(const Camera& camera) const override;
  void PrepareFor(Camera& camera) override;
  void FillBatch(UiBatch& batch) override;

  // mode, camera, planeDistance, sortingOrder, overrideSorting, referenceSize
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnParentChanged() override;

 private:
  CanvasMode m_mode = CanvasMode::Overlay;
  Handle<Camera> m_camera;
  float m_planeDistance = 10;
  bool m_overrideSorting = false;
  std::optional<Vec2> m_referenceSize;
};

// These go through the canvas above the node. Without one, world units count as screen pixels.

// Where a screen point falls on the node's plane. Absent when the plane is seen edge on or is scaled to nothing.
std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screen);
std::optional<Vec3> ScreenToWorld(const Node& node, Vec2 screen);
std::optional<Vec2> RayToLocal(const Node& node, const Ray& ray);
Vec2 LocalToScreen(const Node& node, Vec2 local);
Rect ScreenRect(const Node& node);  // The upright bounds of its corners.

}  // namespace dotloom
