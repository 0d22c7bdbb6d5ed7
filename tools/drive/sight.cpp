/*
 * Works out what a player could see and touch. ShownNodes walks the scene from its roots and lists
 * visible nodes, parents before children, with their clipped rectangles and plain texts. FindShown
 * filters that list by text or path, and FindTapPoint picks the first match whose centre a touch
 * would reach. Nothing is kept between calls, so each one reflects the scene as it is now.
 */
#include "drive/sight.h"

#include "base/utf8.h"
#include "drive/drive_error.h"
#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/scene/world.h"
#include "engine/text/rich_text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/mask.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

// Answers null both for a missing component and for one that is switched off, so callers need a
// single test.
template <class T>
Handle<T> Enabled(const Node& node) {
  const Handle<T> component = node.GetComponent<T>();
  return component && component->IsEnabled() ? component : nullptr;
}

bool IsHidden(const Node& node) {
  if (!node.IsActiveInTree() || !HasPlace(node)) return true;
  // A canvas that is switched off hides its node, while a node with no canvas of its own passes.
  // Collect stops at a hidden node, so everything below it goes too.
  if (node.GetComponent<Canvas>() && !Enabled<Canvas>(node)) return true;
  const Handle<CanvasGroup> group = Enabled<CanvasGroup>(node);
  return group && group->Alpha() <= 0;
}

std::string TextOf(const Node& node) {
  const Handle<Text> text = Enabled<Text>(node);
  if (!text) return {};
  std::u32string plain;
  for (const StyledCharacter& character : ParseRichText(Utf8::Decode(text->GetText()))) plain += character.code;
  return Utf8::Encode(plain);
}

// `above` is the canvas that the parent lies in.
void Collect(const Handle<Node>& node, int depth, Rect clip, const Handle<Canvas>& above,
             std::vector<ShownNode>& shown) {
  if (IsHidden(*node)) return;
  const Handle<Canvas> own = node->GetComponent<Canvas>();
  const Handle<Canvas>& canvas = own ? own : above;
  // A canvas that sorts itself is not cut off by masks above it, so clipping starts afresh from
  // the whole screen.
  if (canvas && canvas->GetNode() == node && canvas->SortsItself()) clip = Screen::Bounds();
  const Rect whole = canvas ? ScreenRect(*node) : Rect();
  const Rect rect = canvas ? whole.Intersection(clip) : Rect();

  // The node goes in before its children, but whether it stays is known only after them. An index
  // is kept because the vector may move its elements as it grows.
  const size_t index = shown.size();
  shown.push_back({node, depth, rect, TextOf(*node)});
  for (const Handle<Node>& child : node->Children()) {
    Collect(child, depth + 1, Enabled<RectMask>(*node) ? rect : clip, canvas, shown);
  }
  const bool showsChildren = shown.size() > index + 1;
  // A node outside any canvas counts as in view with an empty rectangle. One of no size counts
  // when its centre lies inside the clip.
  const bool inView = !canvas || (whole.IsEmpty() ? clip.Contains(whole.Center()) : !rect.IsEmpty());
  // With no children listed this node is still the last element, so pop_back removes the right
  // one.
  if (!inView && !showsChildren) shown.pop_back();
}

bool HasPath(const Node& node, std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return node.Name() == path;
  if (node.Name() != path.substr(slash + 1)) return false;
  // Ancestors may be skipped: "Shop/Buy" fits a Buy that lies in a Panel inside Shop. Every
  // ancestor is tried, so a nearer one that fails does not end the search.
  for (Handle<Node> above = node.Parent(); above; above = above->Parent()) {
    if (HasPath(*above, path.substr(0, slash))) return true;
  }
  return false;
}

// Whether a touch on `hit` is a touch on `target`: one holds the other, or both are parts of one control.
bool Reaches(const Handle<Node>& hit, const Handle<Node>& target) {
  // A touch that hits nothing at all means that nothing covers the target.
  if (!hit || hit->IsSelfOrBelow(*target) || target->IsSelfOrBelow(*hit)) return true;
  const Handle<Node> control = EventSystem::FindHandler<PointerClickHandler>(target);
  return control && control == EventSystem::FindHandler<PointerClickHandler>(hit);
}

}  // namespace

std::vector<ShownNode> ShownNodes() {
  std::vector<ShownNode> shown;
  for (const Handle<Node>& root : World::Roots())
    Collect(root, 0, Screen::Bounds(), root->GetComponentInParents<Canvas>(), shown);
  return shown;
}

std::vector<ShownNode> FindShown(std::string_view what) {
  // A pair of quotes with nothing between them is not a text search, which would fit every node
  // without text.
  const bool isText = what.size() > 2 && what.starts_with('"') && what.ends_with('"');
  std::vector<ShownNode> shown = ShownNodes();
  std::erase_if(shown, [&](const ShownNode& each) {
    return isText ? each.text != what.substr(1, what.size() - 2) : !HasPath(*each.node, what);
  });
  return shown;
}

Vec2 FindTapPoint(std::string_view what) {
  Handle<Node> cover;
  for (const ShownNode& candidate : FindShown(what)) {
    if (candidate.rect.IsEmpty()) continue;
    if (!EventSystem::IsEnabled()) throw DriveError("{} cannot be tapped while input is switched off", what);
    cover = EventSystem::Raycast(candidate.rect.Center());
    if (Reaches(cover, candidate.node)) return candidate.rect.Center();
  }
  // Reaches accepts an empty hit, so cover is null here only if no match had a rectangle to tap.
  // Otherwise it names what lay over the last one tried.
  throw cover ? DriveError("{} is covered by {}", what, cover->Path()) : DriveError("{} is not shown", what);
}

}  // namespace dotloom
