// How components tell the layout pass the sizes they want, and how anyone asks for a pass.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

class Node;

enum class Axis { Horizontal, Vertical };
DOTLOOM_ENUM_NAMES(Axis, Horizontal, Vertical)

// The axis as an index into a vector.
constexpr int Index(Axis axis) { return static_cast<int>(axis); }

// What a node wants along one axis. A negative size leaves the answer to the node's other components.
struct LayoutSizes {
  static constexpr float kUnset = -1;

  float minimum = kUnset;
  float preferred = kUnset;
  float flexible = kUnset;  // Its weight when spare room is shared out.

  bool operator==(const LayoutSizes&) const = default;
};

// Inherited by a component that has a natural size: a text, an image, a group. Only enabled components are asked.
class LayoutSource {
 public:
  // Called once a pass, children before parents, ahead of GetLayoutSizes. Only needed to keep a costly answer.
  virtual void MeasureLayout(Axis) {}
  // Widths are settled before heights are asked for, so a height may depend on the node's width.
  virtual LayoutSizes GetLayoutSizes(Axis axis) = 0;
  // Among the sources of one node the highest priority wins, and among equals the largest size.
  virtual int LayoutPriority() const { return 0; }

 protected:
  ~LayoutSource() = default;
};

// The joint answer of a node's sources. No size is negative, and the preferred one is at least the minimum.
LayoutSizes LayoutSizesOf(Node& node, Axis axis);

// Has the groups and fitters that depend on this node laid out before the frame is drawn. A source calls it when its
// sizes change, and when it is enabled or disabled. Cheap where no layout is involved.
void MarkLayoutDirty(Node& node);

// Lays out a node and everything below it at once, for code that reads the result.
void RebuildLayoutNow(Node& node);
// Lays out everything that is marked, at once.
void RebuildDirtyLayouts();

}  // namespace dotloom
