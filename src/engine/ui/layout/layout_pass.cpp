// The layout pass: which trees are marked, and the order in which their components are asked.
#include "engine/scene/world.h"
#include "engine/ui/layout/layout_controller.h"

namespace dotloom {
namespace {

// Laying one tree out can resize, and so mark, another. What is still marked after this many rounds waits a frame.
constexpr int kMostRounds = 16;

// Dirty holds the roots of trees, each once. Rebuilding works as a stack, because one rebuild can
// start another.
struct Marks {
  std::vector<Handle<Node>> dirty;
  std::vector<const Node*> rebuilding;  // A tree's own pass resizes its nodes, which must not mark it again.
};

Marks& GetMarks() {
  // The initialiser runs once, at first use, and so the pass is registered with the frame only
  // once.
  static Marks& marks = *[] {
    World::Phase(FramePhase::Layout).Add(Owner::Forever(), RebuildDirtyLayouts);
    return new Marks;  // Never freed, since nodes that are destroyed during exit still mark.
  }();
  return marks;
}

// LayoutSource is not a Component, so the match is found by a dynamic cast. The result is a
// separate list, which callers can walk while the node's own list changes.
template <class T>
std::vector<Handle<T>> EnabledComponents(const Node& node) {
  std::vector<Handle<T>> found;
  for (const auto& component : node.ComponentList()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (T* match = dynamic_cast<T*>(component.get())) found.emplace_back(match, component.get());
  }
  return found;
}

// Only an enabled group counts; disabling one splits the tree at this node.
bool HasGroup(const Node& node) {
  return std::ranges::any_of(EnabledComponents<LayoutController>(node), &LayoutController::ControlsChildren);
}

int Depth(const Node& node) { return node.Parent() ? 1 + Depth(*node.Parent()) : 0; }

template <class Visit>
void ForEachGroupedChild(const Node& node, Visit visit) {
  // A node without a group ends the tree here, and anything laid out below it forms a tree of its
  // own.
  if (!node.IsAlive() || !HasGroup(node)) return;
  for (const Handle<Node>& child : node.Children()) {
    if (child && child->IsActiveInTree()) visit(*child);
  }
}

void Measure(Node& node, Axis axis) {
  // Children come first, because a group's measurement reads the sizes that its child groups
  // stored.
  ForEachGroupedChild(node, [axis](Node& child) { Measure(child, axis); });
  for (const auto& source : EnabledComponents<LayoutSource>(node)) {
    if (source) Guard([&] { source->MeasureLayout(axis); }, "measuring a layout");
  }
}

void Apply(Node& node, Axis axis) {
  auto controllers = EnabledComponents<LayoutController>(node);
  // False sorts before true, so fitters settle the node's size before its group shares that size
  // out. Equals keep their component order.
  std::ranges::stable_sort(controllers, {}, &LayoutController::ControlsChildren);
  for (const auto& controller : controllers) {
    if (controller) Guard([&] { controller->ApplyLayout(axis); }, "applying a layout");
  }
  // Children follow their parent, whose group has just given them their size.
  ForEachGroupedChild(node, [axis](Node& child) { Apply(child, axis); });
}

bool IsRebuilding(const Node& root) { return std::ranges::count(GetMarks().rebuilding, &root) > 0; }

void RebuildTree(Node& root) {
  // A call from within this tree's own pass ends here instead of recursing.
  if (IsRebuilding(root)) return;
  Marks& marks = GetMarks();
  std::erase(marks.dirty, &root);
  marks.rebuilding.push_back(&root);
  for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    Measure(root, axis);
    Apply(root, axis);
  }
  marks.rebuilding.pop_back();
}

// Outer trees go first, because they decide how much room the inner ones have.
template <class Filter>
void RebuildMarked(Filter wanted) {
  Marks& marks = GetMarks();
  for (int round = 0; round < kMostRounds; ++round) {
    // Handles to destroyed nodes must go before the loop below dereferences them.
    std::erase_if(marks.dirty, [](const Handle<Node>& root) { return !root; });
    // A copy, because rebuilding removes entries from the dirty list and may add others.
    std::vector<std::pair<int, Handle<Node>>> roots;
    for (const Handle<Node>& root : marks.dirty) {
      if (wanted(*root)) roots.emplace_back(Depth(*root), root);
    }
    if (roots.empty()) return;
    std::ranges::stable_sort(roots, {}, [](const auto& entry) { return entry.first; });
    for (const auto& [depth, root] : roots) {
      if (root) RebuildTree(*root);
    }
  }
}

}  // namespace

LayoutSizes LayoutSizesOf(Node& node, Axis axis) {
  // Each size keeps its own priority. An element that sets only the preferred width overrides that
  // and leaves the minimum to the node's text.
  struct Best {
    int priority = std::numeric_limits<int>::min();
    float size = 0;

    void Offer(int offeredPriority, float offered) {
      // After 50 at priority 0, an offer of 30 at priority 10 wins; 40 at priority 10 then raises
      // it, and 90 at priority 0 is ignored.
      if (offered < 0 || offeredPriority < priority) return;
      size = offeredPriority > priority ? offered : std::max(size, offered);
      priority = offeredPriority;
    }
  } minimum, preferred, flexible;
  for (const auto& source : EnabledComponents<LayoutSource>(node)) {
    const LayoutSizes sizes = source->GetLayoutSizes(axis);
    const int priority = source->LayoutPriority();
    minimum.Offer(priority, sizes.minimum);
    preferred.Offer(priority, sizes.preferred);
    flexible.Offer(priority, sizes.flexible);
  }
  // A size that nobody offered is 0, and a preferred size below the minimum is raised to it.
  return {minimum.size, std::max(minimum.size, preferred.size), flexible.size};
}

void MarkLayoutDirty(Node& node) {
  if (!node.IsAlive() || !node.IsActiveInTree()) return;
  // Climbs while the parent has an enabled group, since a change in a child can move everything up
  // to the outermost one.
  Handle<Node> root = &node;
  while (root->Parent() && HasGroup(*root->Parent())) root = root->Parent();
  // Without an enabled controller at the root there is nothing to lay out.
  if (EnabledComponents<LayoutController>(*root).empty() || IsRebuilding(*root)) return;
  auto& dirty = GetMarks().dirty;
  if (std::ranges::find(dirty, root) == dirty.end()) dirty.push_back(root);
}

void RebuildLayoutNow(Node& node) {
  // Works downwards only: this node's tree first, then marked trees at or below it. Marks above it
  // stay for the pass.
  RebuildTree(node);
  RebuildMarked([&](const Node& root) { return root.IsSelfOrBelow(node); });
}

void RebuildDirtyLayouts() {
  // During a rebuild this does nothing, and the marks stay in the list.
  if (GetMarks().rebuilding.empty()) RebuildMarked([](const Node&) { return true; });
}

}  // namespace dotloom
