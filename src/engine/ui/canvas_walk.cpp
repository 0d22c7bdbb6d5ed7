/*
 * Passes over a canvas's nodes either to fill a UiBatch or to collect what a ray hits. Both walks
 * ask EffectsOf what a node's components do to it and its children, and EffectsAbove what the
 * nodes over the canvas add before the walk starts. Tint, press scale and clips travel downwards,
 * so a sibling is not touched by them. HitAllCanvases sorts the canvases in drawing order and
 * turns that round, and CanvasRaycaster offers the result to the event system.
 */
#include "engine/ui/canvas_walk.h"

#include <typeinfo>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"

namespace dotloom {
namespace {

// In world units. Hidden things are parked at the largest float, where any further arithmetic overflows.
constexpr float kFarthest = 1e12f;

// What a node's components do to the node and to all below it.
struct Effects {
  const Canvas* canvas = nullptr;
  const RectMask* mask = nullptr;
  Color tint = Color::White();
  float scale = 1;
  bool takesPointers = true;

  bool Hides() const { return canvas && !canvas->IsEnabled(); }
  bool LeavesWalkOf(const Canvas& walked) const {
    return Hides() || (canvas && canvas != &walked && canvas->SortsItself());
  }
};

// What a component is to the walks. The walks ask it of every component of every node they pass in every frame, and
// a cast that fails compares type names for each base class, so each type's answer is worked out once.
enum class Role : uint8_t { None, Canvas, Mask, Group, Selectable };
struct Kind {
  Role role = Role::None;
  bool graphic = false;
};

// One table per thread. The answer rests on the dynamic type alone, and it is what lets EffectsOf
// and AsLiveGraphic use static_cast.
Kind KindOf(const Component& component) {
  // Keyed by the type's own record: a type met under two records is only worked out twice.
  thread_local std::unordered_map<const std::type_info*, Kind> kinds;
  const auto [found, added] = kinds.try_emplace(&typeid(component));
  if (added) {
    Kind& kind = found->second;
    if (dynamic_cast<const Canvas*>(&component)) {
      kind.role = Role::Canvas;
    } else if (dynamic_cast<const RectMask*>(&component)) {
      kind.role = Role::Mask;
    } else if (dynamic_cast<const CanvasGroup*>(&component)) {
      kind.role = Role::Group;
    } else if (dynamic_cast<const Selectable*>(&component)) {
      kind.role = Role::Selectable;
    }
    kind.graphic = dynamic_cast<const Graphic*>(&component) != nullptr;
  }
  return found->second;
}

Effects EffectsOf(const Node& node) {
  Effects effects;
  for (const auto& owned : node.ComponentList()) {
    const Component* component = owned.get();
    const Role role = KindOf(*component).role;
    if (role == Role::None) continue;
    // A canvas is noted even when it is disabled, because Hides needs to see it. The other roles
    // count only while active.
    if (role == Role::Canvas) {
      effects.canvas = static_cast<const Canvas*>(component);
    } else if (!component->IsActiveAndEnabled()) {
      continue;
    } else if (role == Role::Mask) {
      effects.mask = static_cast<const RectMask*>(component);
    } else if (role == Role::Group) {
      const auto* group = static_cast<const CanvasGroup*>(component);
      // Several groups on one node multiply: 0.5 and 0.5 leave 0.25.
      effects.tint.a *= group->Alpha();
      effects.takesPointers &= group->BlocksRaycasts();
    } else {
      const auto* control = static_cast<const Selectable*>(component);
      effects.tint = effects.tint * control->StateTint();
      effects.scale *= control->StateScale();
    }
  }
  return effects;
}

// What reaches a canvas from the nodes above it. Absent when a disabled canvas hides it.
std::optional<Effects> EffectsAbove(const Canvas& canvas) {
  Effects joint;
  // Starts at the parent, since Visit applies the effects of the canvas's own node. Starting at
  // the node would count its tint twice.
  for (Handle<Node> node = canvas.GetNode()->Parent(); node; node = node->Parent()) {
    const Effects effects = EffectsOf(*node);
    if (effects.Hides()) return std::nullopt;
    joint.tint = joint.tint * effects.tint;
    joint.takesPointers &= effects.takesPointers;
  }
  return joint;
}

Graphic* AsLiveGraphic(const std::unique_ptr<Component>& component) {
  return KindOf(*component).graphic && component->IsActiveAndEnabled() ? static_cast<Graphic*>(component.get())
                                                                       : nullptr;
}

Mat4 ScaleAboutCenter(const Node& node, float scale) {
  const Vec3 center = node.TransformPoint({node.GetRect().Center(), 0});
  // Moves p to center * (1 - scale) + p * scale, which leaves the centre where it is: with centre
  // 100 and scale 0.9, 100 gives 10 + 90 = 100 and 200 gives 190.
  return glm::scale(glm::translate(Mat4(1), center * (1 - scale)), Vec3(scale));
}

struct DrawWalk {
  const Canvas& canvas;
  UiBatch& batch;

  // `press` is the shrinking of the pressed controls above, in the world.
  void Visit(const Node& node, Color tint, std::optional<Mat4> press) {
    if (!node.IsActiveInTree() || !HasPlace(node)) return;
    const Effects effects = EffectsOf(node);
    tint = tint * effects.tint;
    // Clear nodes are left out here but not in HitWalk, so they still take pointers.
    if (effects.LeavesWalkOf(canvas) || tint.a <= 0) return;
    // The node's own scaling is applied first and those from above after it, because its centre
    // was measured before any press.
    if (effects.scale != 1) press = press.value_or(Mat4(1)) * ScaleAboutCenter(node, effects.scale);

    // The press is a transform of the world, so it multiplies from the left. This must be set
    // before the bounds and the clip below, which are in the node's space.
    batch.SetTransform(press ? *press * node.LocalToWorld() : node.LocalToWorld());
    DrawGraphics(node, tint);
    if (effects.mask) {
      // Leaves before PushClip, so pushes and pops stay paired. The mask cuts only the children;
      // the node's own graphics are already drawn.
      if (!batch.IsVisible(node.GetRect())) return;
      batch.PushClip(node.GetRect(), effects.mask->Radius());
    }
    for (const auto& child : node.ChildList()) Visit(*child, tint, press);
    if (effects.mask) batch.PopClip();
  }

  void DrawGraphics(const Node& node, Color tint) {
    for (const auto& component : node.ComponentList()) {
      Graphic* graphic = AsLiveGraphic(component);
      if (!graphic || !batch.IsVisible(graphic->DrawBounds())) continue;
      batch.SetMaterial(graphic->GetMaterial());
      Guard([&] { graphic->Draw({batch, tint, batch.PixelsPerUnit()}); }, "drawing a graphic");
    }
  }
};

struct HitWalk {
  const Canvas& canvas;
  Ray ray;
  std::vector<Handle<Node>> hits;

  void Visit(Node& node) {
    if (!node.IsActiveInTree() || !HasPlace(node)) return;
    const Effects effects = EffectsOf(node);
    if (effects.LeavesWalkOf(canvas) || !effects.takesPointers) return;
    const std::optional<Vec2> local = RayToLocal(node, ray);
    if (!effects.mask || (local && effects.mask->Contains(*local))) {
      // Last child first and the node itself after them all, the reverse of drawing, so hits come
      // out frontmost first.
      for (int index = node.ChildCount() - 1; index >= 0; --index) Visit(*node.ChildList()[index]);
    }
    const auto isHit = [&](const std::unique_ptr<Component>& component) {
      const Graphic* graphic = AsLiveGraphic(component);
      // Reads local unchecked; the test of local before any_of below makes that hold.
      return graphic && graphic->IsRaycastTarget() && graphic->HitRect().Contains(*local);
    };
    if (local && std::ranges::any_of(node.ComponentList(), isHit)) hits.emplace_back(&node);
  }
};

// The order of drawing: cameras by depth, then the overlays; within each by sorting order, then from far to near.
auto DrawRank(const Handle<Canvas>& canvas) {
  const Handle<Camera> camera = canvas->GetCamera();
  // False sorts before true, so canvases with a camera come before overlays. Depth in view is
  // negated: distances 10 and 5 rank as -10 and -5, and the farther one is drawn first.
  return std::tuple(!camera, camera ? camera->Depth() : 0, canvas->SortingOrder(),
                    camera ? -camera->WorldToViewport(canvas->GetNode()->Position()).z : 0);
}

bool IsOnScreenAt(const Canvas& canvas, Vec2 screen) {
  const Handle<Camera> camera = canvas.GetCamera();
  if (!camera) return canvas.IsOverlay();
  return camera->IsActiveAndEnabled() && !camera->Target() && canvas.IsSeenBy(*camera) &&
         canvas.PixelRect().Contains(screen);
}

class CanvasRaycaster final : public Object, public Raycaster {
 public:
  CanvasRaycaster() { EventSystem::AddRaycaster(this); }

  std::vector<Handle<Node>> Raycast(Vec2 screen) const override { return HitAllCanvases(screen); }
};

CanvasRaycaster raycaster;

}  // namespace

bool HasPlace(const Node& node) {
  const Mat4& toWorld = node.LocalToWorld();
  const auto isNear = [](Vec3 vector) { return glm::all(glm::lessThan(glm::abs(vector), Vec3(kFarthest))); };
  // The limit keeps the cross product finite, at no more than about 2e24. It is zero when an axis
  // is zero or both are parallel, which leaves no area to draw or hit. A NaN fails isNear.
  return isNear(toWorld[3]) && isNear(toWorld[0]) && isNear(toWorld[1]) &&
         glm::cross(Vec3(toWorld[0]), Vec3(toWorld[1])) != Vec3(0);
}

void DrawCanvas(const Canvas& canvas, UiBatch& batch) {
  if (const std::optional<Effects> above = EffectsAbove(canvas)) {
    DrawWalk{canvas, batch}.Visit(*canvas.GetNode(), above->tint, std::nullopt);
  }
}

std::vector<Handle<Node>> HitCanvas(const Canvas& canvas, Vec2 screen) {
  const std::optional<Effects> above = EffectsAbove(canvas);
  if (!above || !above->takesPointers) return {};
  HitWalk walk{canvas, canvas.ScreenRay(screen), {}};
  walk.Visit(*canvas.GetNode());
  // A member is not moved out by a plain return, so without std::move the vector would be copied.
  return std::move(walk.hits);
}

std::vector<Handle<Node>> HitAllCanvases(Vec2 screen) {
  std::vector<Handle<Canvas>> canvases = Canvas::AllEnabled();
  std::erase_if(canvases, [&](const Handle<Canvas>& canvas) { return !IsOnScreenAt(*canvas, screen); });
  std::ranges::stable_sort(canvases, {}, DrawRank);
  // Ties turn round too: of two canvases of equal rank, the one that AllEnabled lists later is hit
  // first.
  std::ranges::reverse(canvases);
  std::vector<Handle<Node>> hits;
  for (const Handle<Canvas>& canvas : canvases) std::ranges::copy(HitCanvas(*canvas, screen), std::back_inserter(hits));
  return hits;
}

}  // namespace dotloom
