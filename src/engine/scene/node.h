// A thing in a scene: a name, a place in the tree, a transform with an anchored rectangle, and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"
#include "engine/scene/component.h"

namespace dotloom {

class Scene;

// Render layers are numbered 0 to 31 in the order their names are first used. "Default" is 0.
namespace Layers {
int Index(std::string_view name);
bool Exists(std::string_view name);
inline uint32_t Mask(std::string_view name) { return 1u << Index(name); }
}  // namespace Layers

class Node final : public Object {
 public:
  // Without a parent the node is a root of the active scene, or persistent while there is no scene.
  static Handle<Node> Create(std::string name, Handle<Node> parent = nullptr, bool active = true);
  // A copy of this node and all below it, with the components' described fields. References into the original point
  // into the copy. Components that are not registered are left out.
  Handle<Node> Clone(Handle<Node> parent) const;

  // At the end of the frame.
  void Destroy();
  // At once: handles read as null when this returns. The memory still lasts until the end of the frame.
  void DestroyNow();

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  std::string Path() const;  // "root/child/this"
  int Layer() const { return m_layer; }
  void SetLayer(int layer);

  bool IsActiveSelf() const { return m_activeSelf; }
  bool IsActiveInTree() const { return m_activeInTree; }
  void SetActive(bool active);
  // Every one of the nodes is active before the first of their components hears of it.
  static void ActivateTogether(const std::vector<Handle<Node>>& nodes);

  // ---- The tree
  Handle<Node> Parent() const;  // Null for a root.
  void SetParent(Handle<Node> parent, bool keepWorldPlace = false);
  bool IsSelfOrBelow(const Node& ancestor) const;
  Handle<Scene> GetScene() const;  // Null for a persistent node.
  // Makes the node a root that outlives every scene.
  void MakePersistent();

  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Handle<Node> Child(int index) const { return m_children.at(index).get(); }
  std::vector<Handle<Node>> Children() const;
  // For walks that change nothing in the tree, such as drawing.
  const std::vector<std::unique_ptr<Node>>& ChildList() const { return m_children; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // Clamped.
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
  // The shallowest node below this one with that name, active or not. In "a/b", b is looked for below a in the same
  // way.
  Handle<Node> Find(std::string_view path) const;

  // ---- Components. T may be an interface.
  template <class T, class... Args>
  Handle<T> AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    const Handle<T> handle = component.get();
    Attach(std::move(component));
    return handle;
  }
  void Attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& ComponentList() const { return m_components; }

  template <class T>
  Handle<T> GetComponent() const {
    for (const auto& component : m_components) {
      if (T* match = dynamic_cast<T*>(component.get())) return {match, component.get()};
    }
    return nullptr;
  }
  template <class T>
  Handle<T> GetOrAddComponent() {
    const Handle<T> existing = GetComponent<T>();
    return existing ? existing : AddComponent<T>();
  }
  // These three include the node itself, and the last two go depth first.
  template <class T>
  Handle<T> GetComponentInParents() const {
    for (const Node* node = this; node; node = node->m_parent) {
      if (Handle<T> found = node->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const {
    if (Handle<T> found = GetComponent<T>()) return found;
    for (const auto& child : m_children) {
      if (!includeInactive && !child->m_activeSelf) continue;
      if (Handle<T> found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Handle<T>> found;
    AppendComponentsBelow(found, includeInactive);
    return found;
  }

  // ---- The rectangle. Anchors are shares of the parent's rectangle. The size is the span between the anchors plus
  // the size delta; the anchored position is the pivot's offset from its share of that span. A new node is a point
  // anchored at its parent's centre, so outside the UI the anchored and the local position are the same.
  Vec2 AnchorMin() const { return m_shape.anchorMin; }
  Vec2 AnchorMax() const { return m_shape.anchorMax; }
  Vec2 Pivot() const { return m_shape.pivot; }
  Vec2 SizeDelta() const { return m_shape.sizeDelta; }
  Vec2 AnchoredPosition() const { return m_shape.position; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetSizeDelta(Vec2 sizeDelta);
  void SetAnchoredPosition(Vec2 position);
  // The corners' offsets from their anchors.
  Vec2 OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }
  Vec2 OffsetMax() const { return OffsetMin() + SizeDelta(); }
  void SetOffsets(Vec2 min, Vec2 max);
  // In the node's own space, whose origin is the pivot.
  const Rect& GetRect() const { return m_rect; }
  Vec2 Size() const { return m_rect.Size(); }
  void SetSize(Vec2 size);  // Whatever the anchors.
  void SetSizeAlong(int axis, float size);
  Rect WorldRect() const;  // The upright bounds of the four corners.

  // ---- The transform
  Vec3 LocalPosition() const;
  Quat LocalRotation() const { return m_shape.rotation; }
  Vec3 LocalScale() const { return m_shape.scale; }
  Vec3 LocalEulerAngles() const { return ToEuler(LocalRotation()); }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

  Vec3 Position() const { return LocalToWorld()[3]; }
  Quat Rotation() const;
  Vec3 WorldScale() const;
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);

  const Mat4& LocalToWorld() const;
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld() * Vec4(local, 1); }
  // Along an axis that is scaled to nothing, the answer is 0.
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  friend class Component;
  friend class Scene;
  friend class World;

  struct Shape {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, sizeDelta;
    Vec3 position, scale{1};
    Quat rotation;
  };

  explicit Node(std::string name) : m_name(std::move(name)) {}
  static std::unique_ptr<Node> CreateTreeTop(Handle<Scene> scene);

  template <class T>
  void AppendComponents(std::vector<Handle<T>>& found) const {
    for (const auto& component : m_components) {
      if (T* match = dynamic_cast<T*>(component.get())) found.emplace_back(match, component.get());
    }
  }
  template <class T>
  void AppendComponentsBelow(std::vector<Handle<T>>& found, bool includeInactive) const {
    AppendComponents(found);
    for (const auto& child : m_children) {
      if (includeInactive || child->m_activeSelf) child->AppendComponentsBelow(found, includeInactive);
    }
  }

  void MoveUnder(Node& parent);
  std::unique_ptr<Node> Detach();
  void RemoveComponentNow(Component& component);
  void RefreshActive();
  void MarkActive(std::vector<Handle<Component>>& affected);
  void MarkDying(std::vector<Handle<Component>>& affected);
  void ExpireTree();
  void Notify(void (Component::*hook)());
  Vec2 AnchorSpan() const;
  Vec2 AnchorPoint() const;
  void RefreshRect();
  void InvalidateTransform();
  void MarkMatrixStale();

  std::string m_name;
  Node* m_parent = nullptr;  // A root hangs under its scene's hidden top node.
  Handle<Scene> m_scene;     // Of a top node.
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Component>> m_components;
  Shape m_shape;
  Rect m_rect;
  mutable Mat4 m_localToWorld;
  mutable bool m_matrixStale = true;
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_activeInTree = false;
  bool m_dying = false;
};

template <class T>
Handle<T> Component::GetComponent() const {
  return m_node->GetComponent<T>();
}

}  // namespace dotloom
