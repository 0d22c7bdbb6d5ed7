/*
 * Sizes, scales and places outermost canvases, except in World mode, to cover the screen or their
 * camera's view, and converts points between the screen and nodes. Mode, camera and scale are read
 * through Root, so nested canvases follow the outermost one. FitAllCanvases runs in the input
 * phase and when the screen changes, and PrepareFor fits again before a camera draws. The free
 * functions look up the canvas above a node and convert through its camera, if it has one.
 */
#include "engine/ui/canvas.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/layout/layout_element.h"

namespace dotloom {
namespace {

// Width over height, midway between the phone's shape and the tablet's.
constexpr float kTabletAspect = 0.66f;
// The cosine below which a ray counts as running along a plane.
constexpr double kGrazing = 1e-6;

std::optional<bool> forcedTablet;

// AllEnabled answers a fresh list, so canvases may be enabled or disabled while it is walked; the
// check skips handles that have become empty.
void FitAllCanvases() {
  for (const Handle<Canvas>& canvas : Canvas::AllEnabled()) {
    if (canvas) canvas->FitToScreen();
  }
}

[[maybe_unused]] const bool kJoinedFrame = [] {
  World::Phase(FramePhase::Input).Add(Owner::Forever(), FitAllCanvases);
  Screen::Changed().Add(Owner::Forever(), FitAllCanvases);
  return true;
}();

Ray OverlayRay(Vec2 screen) { return {Vec3(screen, 0), {0, 0, 1}}; }

}  // namespace

DOTLOOM_COMPONENT(Canvas)

void Canvas::SetTablet(std::optional<bool> tablet) {
  forcedTablet = tablet;
  FitAllCanvases();
}

// At 1080 by 1920 the limit is 1267.2, so a phone; at 1536 by 2048 it is 1351.68, so a tablet.
bool Canvas::IsTablet() { return forcedTablet.value_or(Screen::Width() > kTabletAspect * Screen::Height()); }

std::vector<Handle<Canvas>> Canvas::AllEnabled() {
  std::vector<Handle<Canvas>> canvases;
  for (const Handle<Drawable>& drawable : Drawable::AllEnabled()) {
    if (Handle<Canvas> canvas = drawable.As<Canvas>()) canvases.push_back(std::move(canvas));
  }
  return canvases;
}

// Climbs on past the first canvas found, so the last one kept is the topmost.
Handle<Canvas> Canvas::Root() const {
  Handle<Canvas> root;
  for (Handle<Node> node = GetNode(); node; node = node->Parent()) {
    if (Handle<Canvas> canvas = node->GetComponent<Canvas>()) root = std::move(canvas);
  }
  return root;
}

Handle<Camera> Canvas::GetCamera() const {
  const Canvas& root = *Root();
  if (root.m_mode == CanvasMode::Overlay) return nullptr;
  // Camera mode answers null when no camera is set, and so acts as an overlay; only World mode
  // falls back to the main camera.
  return root.m_camera || root.m_mode == CanvasMode::Camera ? root.m_camera : Camera::Main();
}

void Canvas::SetCamera(Handle<Camera> camera) {
  m_camera = std::move(camera);
  FitToScreen();
  World::RequestRedraw();
}

float Canvas::ScaleFactor() const {
  const Canvas& root = *Root();
  if (root.m_mode == CanvasMode::World) return 1;
  const Vec2 reference = root.m_referenceSize.value_or(IsTablet() ? kTabletSize : kPhoneSize);
  // A 1080 by 2400 screen over a 1080 by 1920 reference gives 1 and 1.25; the smaller wins, so the
  // canvas becomes 1080 by 2400 units. The floor of 1 prevents dividing by zero.
  const Vec2 ratio = glm::max(PixelRect().Size(), 1.0f) / glm::max(reference, 1.0f);
  return std::min(ratio.x, ratio.y);
}

Rect Canvas::PixelRect() const {
  const Handle<Camera> camera = GetCamera();
  return camera ? camera->PixelViewport() : Screen::Bounds();
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  const Handle<Camera> camera = GetCamera();
  return camera ? camera->WorldToScreen(world) : world;
}

Ray Canvas::ScreenRay(Vec2 screen) const {
  const Handle<Camera> camera = GetCamera();
  return camera ? camera->ScreenPointToRay(screen) : OverlayRay(screen);
}

void Canvas::FitToScreen() {
  const Rect pixels = PixelRect();
  if (m_mode == CanvasMode::World || !IsRoot() || pixels.IsEmpty()) return;
  Vec3 center(pixels.Center(), 0);
  Quat rotation;
  float worldPerPixel = 1;
  if (const Handle<Camera> camera = GetCamera()) {
    center = camera->ViewportToWorld({0.5f, 0.5f, m_planeDistance});
    rotation = camera->GetNode()->Rotation();
    // From the lens, as the difference of two world points would jitter while the camera moves.
    const float halfHeight = camera->IsOrthographic()
                                 ? camera->OrthographicSize()
                                 : m_planeDistance * std::tan(glm::radians(camera->FieldOfView() / 2));
    // An orthographic size of 5 over 1000 pixels gives 0.01.
    worldPerPixel = 2 * halfHeight / pixels.height;
  }
  const Handle<Node> node = GetNode();
  const Vec3 inherited = node->Parent() ? node->Parent()->WorldScale() : Vec3(1);
  Vec3 scale(ScaleFactor() * worldPerPixel);
  for (int axis = 0; axis < 3; ++axis) {
    // The parent's scale is divided out, so that the canvas ends at the wanted world scale; an
    // axis of 0 can't be and is left.
    if (inherited[axis] != 0) scale[axis] /= inherited[axis];
  }
  // Anchors that meet in one point make the size delta the full size, whatever the parent
  // measures.
  node->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  node->SetPivot(Vec2(0.5f));
  node->SetSizeDelta(pixels.Size() / ScaleFactor());
  node->SetLocalScale(scale);
  node->SetRotation(rotation);
  node->SetPosition(center);
}

bool Canvas::IsSeenBy(const Camera& camera) const {
  if (!SortsItself()) return false;
  // A camera canvas is seen by its own camera alone; for an overlay GetCamera is null, which
  // matches none.
  return Mode() == CanvasMode::World ? Drawable::IsSeenBy(camera) : GetCamera() == &camera;
}

void Canvas::PrepareFor(Camera& camera) {
  if (GetCamera() != &camera) return;
  // The root is fitted before the layouts are rebuilt, so that they work with its new size.
  Root()->FitToScreen();
  RebuildDirtyLayouts();
}

void Canvas::FillBatch(UiBatch& batch) { DrawCanvas(*this, batch); }

void Canvas::Describe(Fields& fields) {
  UiDrawable::Describe(fields);
  fields("mode", m_mode)("camera", m_camera)("planeDistance", m_planeDistance);
  fields("overrideSorting", m_overrideSorting)("referenceSize", m_referenceSize);
}

void Canvas::SetReferenceSize(std::optional<Vec2> size) {
  m_referenceSize = size;
  FitToScreen();
}

void Canvas::OnEnable() {
  UiDrawable::OnEnable();
  FitToScreen();
}

void Canvas::OnParentChanged() { FitToScreen(); }

std::optional<Vec2> ScreenToLocal(const Node& node, Vec2 screen) {
  const Handle<Canvas> canvas = node.GetComponentInParents<Canvas>();
  return RayToLocal(node, canvas ? canvas->ScreenRay(screen) : OverlayRay(screen));
}

std::optional<Vec2> RayToLocal(const Node& node, const Ray& ray) {
  if (!HasPlace(node)) return std::nullopt;
  // Solves origin + t * direction = position + x * right + y * up. The z scale plays no part, and may be zero.
  const glm::dmat4 toWorld(node.LocalToWorld());
  const glm::dvec3 right(toWorld[0]), up(toWorld[1]), direction(ray.direction);
  const glm::dvec3 offset = glm::dvec3(ray.origin) - glm::dvec3(toWorld[3]);
  const glm::dvec3 normal = glm::cross(right, up);
  const double facing = glm::dot(normal, direction);
  // Measured against the normal's length, so a small scale alone doesn't fail. The negated test
  // also turns away a zero normal and a NaN.
  if (!(std::abs(facing) > kGrazing * glm::length(normal))) return std::nullopt;
  // Cramer's rule. With right (2, 0, 0), up (0, 2, 0), position (100, 50, 0) and a ray from (110,
  // 54, 0) along z, facing is 4 and the answer is (20 / 4, 8 / 4) = (5, 2). The distance t is not
  // worked out, so a plane behind the ray's origin answers too.
  return Vec2(glm::dot(glm::cross(offset, up), direction) / facing,
              glm::dot(glm::cross(right, offset), direction) / facing);
}

std::optional<Vec3> ScreenToWorld(const Node& node, Vec2 screen) {
  const std::optional<Vec2> local = ScreenToLocal(node, screen);
  if (!local) return std::nullopt;
  return node.TransformPoint({*local, 0});
}

namespace {

Vec2 ToScreen(const Node& node, const Canvas* canvas, Vec2 local) {
  const Vec3 world = node.TransformPoint({local, 0});
  return canvas ? canvas->WorldToScreen(world) : Vec2(world);
}

}  // namespace

Vec2 LocalToScreen(const Node& node, Vec2 local) {
  return ToScreen(node, node.GetComponentInParents<Canvas>().Get(), local);
}

Rect ScreenRect(const Node& node) {
  const Rect& rect = node.GetRect();
  // The canvas is looked for once: the walk up to it costs more than the corners.
  const Handle<Canvas> canvas = node.GetComponentInParents<Canvas>();
  // Starts from one corner and takes in the other three, as any of them can be the extreme once
  // the node is turned.
  Vec2 min = ToScreen(node, canvas.Get(), rect.Min()), max = min;
  for (const Vec2& corner : {rect.Max(), Vec2(rect.x, rect.Max().y), Vec2(rect.Max().x, rect.y)}) {
    const Vec2 point = ToScreen(node, canvas.Get(), corner);
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  return Rect::FromCorners(min, max);
}

}  // namespace dotloom
