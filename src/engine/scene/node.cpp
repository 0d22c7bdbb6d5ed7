/*
 * Builds, moves, copies and tears down the node tree and keeps each node's active state in step
 * with its ancestors. A parent owns its children through unique pointers, and a hidden top node,
 * the only kind without a parent, holds the roots. Changes of state run in two steps: first the
 * flags of the whole subtree are set and the affected components gathered as handles, then their
 * hooks run. Hooks may change the tree again, so handles and dying flags are tested anew after
 * them. Removed nodes and components go to World::Bury instead of being freed on the spot.
 */
#include "engine/scene/node.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

template <class T>
auto PlaceOf(std::vector<std::unique_ptr<T>>& list, const T* item) {
  return std::ranges::find(list, item, &std::unique_ptr<T>::get);
}

// The item must be in the list, since the place found is dereferenced unchecked. Ownership moves
// out before the erase, which then destroys only an empty pointer.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* item) {
  const auto place = PlaceOf(list, item);
  std::unique_ptr<T> taken = std::move(*place);
  list.erase(place);
  return taken;
}

std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names{"Default"};
  return names;
}

}  // namespace

bool Layers::Exists(std::string_view name) { return std::ranges::count(LayerNames(), name) > 0; }

// An unknown name is registered by asking for it: the first new one gets 1, after "Default" at 0.
// The limit of 32 keeps 1u << index within the bits of a layer mask.
int Layers::Index(std::string_view name) {
  constexpr size_t kLayerCount = 32;
  std::vector<std::string>& names = LayerNames();
  const auto found = std::ranges::find(names, name);
  if (found != names.end()) return static_cast<int>(found - names.begin());
  if (names.size() == kLayerCount) throw std::length_error("No render layer is left for " + std::string(name));
  names.emplace_back(name);
  return static_cast<int>(names.size()) - 1;
}

Handle<Node> Node::Create(std::string name, Handle<Node> parent, bool active) {
  Node& holder = parent ? *parent : World::Top(World::ActiveScene());
  Node& node = *holder.m_children.emplace_back(new Node(std::move(name)));
  node.m_parent = &holder;
  node.m_layer = holder.m_layer;
  node.m_activeSelf = active;
  node.m_activeInTree = active && holder.m_activeInTree;
  holder.Notify(&Component::OnChildrenChanged);
  return &node;
}

std::unique_ptr<Node> Node::CreateTreeTop(Handle<Scene> scene) {
  std::unique_ptr<Node> top(new Node(""));
  top->m_scene = std::move(scene);
  top->m_activeInTree = true;
  return top;
}

// Works in two passes: copyTree creates every node and component and records original and copy in
// the map, then the fields are copied. A field may refer to something later in the tree, so the
// map has to be complete first.
Handle<Node> Node::Clone(Handle<Node> parent) const {
  CloneMap map;
  std::vector<std::pair<Component*, Component*>> components;
  const std::function<Handle<Node>(const Node&, Handle<Node>)> copyTree = [&](const Node& from, Handle<Node> holder) {
    const std::vector<Handle<Node>> children = from.Children();  // Taken first: the copy may go under the original.
    // The topmost copy starts inactive, which keeps everything below it inactive in the tree too.
    // Its components are thus attached without becoming active before their fields are filled;
    // SetActive at the end restores the original's own flag.
    Handle<Node> copy = Create(from.m_name, std::move(holder), &from != this && from.m_activeSelf);
    copy->m_shape = from.m_shape;
    copy->m_layer = from.m_layer;
    copy->RefreshRect();
    map[&from] = copy;
    for (const auto& original : from.m_components) {
      Component& source = *original;
      const ComponentType* type = ComponentRegistry::Find(typeid(source));
      if (!type) continue;
      std::unique_ptr<Component> component = type->create();
      component->m_enabled = source.m_enabled;
      map[&source] = component.get();
      components.emplace_back(&source, component.get());
      copy->Attach(std::move(component));
    }
    for (const Handle<Node>& child : children) {
      // When the copy is placed somewhere below the original, the walk meets the new root among
      // the children. Copying that as well would never end.
      if (!map.contains(this) || map[this] != child.Get()) copyTree(*child, copy);
    }
    return copy;
  };
  const Handle<Node> root = copyTree(*this, std::move(parent));
  for (const auto& [from, to] : components) Fields::Of(*to).CopyFrom(Fields::Of(*from), map);
  root->SetActive(m_activeSelf);
  return root;
}

void Node::Destroy() { World::DestroyLater(Bind(this, &Node::DestroyNow)); }

// Destroy hooks run while the node is still in the tree and its handles still work; only then does
// the subtree expire and leave its parent. A second call, say from one of those hooks, returns at
// the dying flag.
void Node::DestroyNow() {
  if (m_dying) return;
  std::vector<Handle<Component>> affected;
  // Until none is left, since a hook may move further nodes under this one.
  do {
    affected.clear();
    MarkDying(affected);
    // Components already dying have been dealt with, so a further round handles only newcomers,
    // and the loop ends when there are none.
    std::erase_if(affected, [](const Handle<Component>& component) { return !component || component->m_dying; });
    for (const Handle<Component>& component : affected) {
      if (component) component->RunDestroyHooks();
    }
  } while (!affected.empty());
  ExpireTree();
  // Read before Detach, which clears m_parent.
  Node& parent = *m_parent;
  World::Bury(Detach());
  parent.Notify(&Component::OnChildrenChanged);
}

void Node::MarkDying(std::vector<Handle<Component>>& affected) {
  m_dying = true;
  m_activeInTree = false;
  AppendComponents(affected);
  for (const auto& child : m_children) child->MarkDying(affected);
}

void Node::ExpireTree() {
  Expire();
  for (const auto& component : m_components) component->Expire();
  for (const auto& child : m_children) child->ExpireTree();
}

std::unique_ptr<Node> Node::Detach() {
  World::RequestRedraw();
  return TakeOut(std::exchange(m_parent, nullptr)->m_children, this);
}

// Parent() is null for a root, so the hidden top node adds nothing to the path.
std::string Node::Path() const { return Parent() ? m_parent->Path() + "/" + m_name : m_name; }

void Node::SetLayer(int layer) {
  m_layer = layer;
  World::RequestRedraw();
}

void Node::SetActive(bool active) {
  if (m_activeSelf == active || m_dying) return;
  m_activeSelf = active;
  RefreshActive();
  if (m_parent) m_parent->Notify(&Component::OnChildrenChanged);
}

void Node::ActivateTogether(const std::vector<Handle<Node>>& nodes) {
  std::vector<Handle<Component>> affected;
  for (const Handle<Node>& node : nodes) {
    node->m_activeSelf = true;
    node->MarkActive(affected);
  }
  // A hook may destroy components later in the list, hence the test of each handle.
  for (const Handle<Component>& component : affected) {
    if (component) component->SyncWithNode();
  }
  for (const Handle<Node>& node : nodes) {
    if (node) node->m_parent->Notify(&Component::OnChildrenChanged);
  }
}

void Node::RefreshActive() {
  std::vector<Handle<Component>> affected;
  MarkActive(affected);
  for (const Handle<Component>& component : affected) {
    if (component) component->SyncWithNode();
  }
}

// Needs a parent, so it is not for top nodes. If the state in the tree stays the same, nothing
// below can change either and the walk stops: switching on a node under an inactive parent affects
// no component.
void Node::MarkActive(std::vector<Handle<Component>>& affected) {
  const bool active = m_activeSelf && !m_dying && m_parent->m_activeInTree;
  if (active == std::exchange(m_activeInTree, active)) return;
  World::RequestRedraw();
  AppendComponents(affected);
  for (const auto& child : m_children) child->MarkActive(affected);
}

// The active flag is read on every turn, so a hook that deactivates the node silences the
// remaining components.
void Node::Notify(void (Component::*hook)()) {
  // By index, since a hook may add components.
  for (size_t i = 0; m_activeInTree && i < m_components.size(); ++i) {
    if (m_components[i]->m_live) m_components[i]->Call(hook);
  }
}

Handle<Node> Node::Parent() const { return m_parent && m_parent->m_parent ? m_parent : nullptr; }

void Node::SetParent(Handle<Node> parent, bool keepWorldPlace) {
  if (m_dying) return;
  if (parent && parent->IsSelfOrBelow(*this)) throw std::invalid_argument(Path() + " cannot go under itself");
  Node& holder = parent ? *parent : World::Top(GetScene());
  if (&holder == m_parent) return;
  // The world values must be read before the move, which makes the matrix stale.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();
  const Vec2 size = Size();
  MoveUnder(holder);
  // Hooks run by MoveUnder may have destroyed the node or moved it again, so what follows uses
  // m_parent, not holder.
  if (!keepWorldPlace || m_dying) return;
  const Vec3 parentScale = m_parent->WorldScale();
  Vec3 localScale = LocalScale();
  for (int axis = 0; axis < 3; ++axis) {
    // A world scale of 3 under a parent scaled by 2 gives a local 1.5. Where the parent's scale is
    // 0 no local scale could restore it, and the old one stays.
    if (parentScale[axis] != 0) localScale[axis] = scale[axis] / parentScale[axis];
  }
  SetSize(size);
  SetLocalScale(localScale);
  SetRotation(rotation);
  SetPosition(position);
}

void Node::MakePersistent() {
  if (!m_dying && m_parent != &World::Top(nullptr)) MoveUnder(World::Top(nullptr));
}

void Node::MoveUnder(Node& parent) {
  Node& former = *m_parent;
  parent.m_children.push_back(Detach());
  m_parent = &parent;
  MarkMatrixStale();
  RefreshRect();
  if (!m_dying) RefreshActive();
  former.Notify(&Component::OnChildrenChanged);
  parent.Notify(&Component::OnChildrenChanged);
  // The list is a snapshot of handles, so hooks may alter the tree meanwhile. Inactive branches
  // below this node are left out.
  for (const Handle<Component>& component : GetComponentsInChildren<Component>()) {
    if (component && component->m_live) component->Call(&Component::OnParentChanged);
  }
}

bool Node::IsSelfOrBelow(const Node& ancestor) const {
  return this == &ancestor || (m_parent && m_parent->IsSelfOrBelow(ancestor));
}

Handle<Scene> Node::GetScene() const { return m_parent ? m_parent->GetScene() : m_scene; }

std::vector<Handle<Node>> Node::Children() const {
  std::vector<Handle<Node>> children;
  children.reserve(m_children.size());
  for (const auto& child : m_children) children.emplace_back(child.get());
  return children;
}

int Node::SiblingIndex() const {
  return m_parent ? static_cast<int>(PlaceOf(m_parent->m_children, this) - m_parent->m_children.begin()) : 0;
}

// The index is the place after the move: in a, b, c, d, moving a to 2 gives b, c, a, d. Clamping
// to the count less one keeps the insertion valid once the node is taken out.
void Node::SetSiblingIndex(int index) {
  if (m_dying) return;
  auto& siblings = m_parent->m_children;
  index = Clamp(index, 0, m_parent->ChildCount() - 1);
  if (index == SiblingIndex()) return;
  std::unique_ptr<Node> self = TakeOut(siblings, this);
  siblings.insert(siblings.begin() + index, std::move(self));
  World::RequestRedraw();
  m_parent->Notify(&Component::OnChildrenChanged);
}

// The growing queue makes the search go level by level. For "a/b", each a is tried in that order
// until one has a b below it, so an a without b does not end the search.
Handle<Node> Node::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  std::vector<const Node*> queue{this};
  for (size_t next = 0; next < queue.size(); ++next) {
    for (const auto& child : queue[next]->m_children) {
      queue.push_back(child.get());
      if (child->m_name != name) continue;
      if (slash == std::string_view::npos) return child.get();
      if (Handle<Node> found = child->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& added = *m_components.emplace_back(std::move(component));
  added.m_node = this;
  if (m_activeInTree) World::RequestRedraw();
  added.SyncWithNode();
}

// Hooks come first, while the component is still attached and its handles still work.
void Node::RemoveComponentNow(Component& component) {
  component.RunDestroyHooks();
  component.Expire();
  World::Bury(TakeOut(m_components, &component));
  World::RequestRedraw();
}

}  // namespace dotloom
