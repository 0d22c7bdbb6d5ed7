// What a player can see on the screen, and reach with a finger.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace dotloom {

struct ShownNode {
  Handle<Node> node;
  int depth = 0;
  Rect rect;         // On the screen, cut to its edges and to the masks above. Empty outside the UI.
  std::string text;  // Without rich tags.
};

// The nodes that are active, not faded out, not scaled to nothing and not scrolled out of view; parents first.
std::vector<ShownNode> ShownNodes();

// Those that answer to a name, to a path ("a/b": b somewhere below a) or to a text in double quotes.
std::vector<ShownNode> FindShown(std::string_view what);

// A screen point at which a touch lands on it. Throws DriveError when it is not shown, or is covered.
Vec2 FindTapPoint(std::string_view what);

}  // namespace dotloom
