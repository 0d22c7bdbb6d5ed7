// How components tell the layout pass the sizes they want, and how anyone asks for a pass.
#pragma once

#include <array>

#include "base/enum_names.h"
#include "engine/scene/node.h"

namespace dotloom {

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

// Overrides the sizes that a node's other components ask for, or takes the node out of its parent's group.
// Fields: minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight, ignoreLayout.
class LayoutElement : public Component, public LayoutSource {
 public:
  void SetMinimum(Axis axis, float size) { Set(m_sizes[Index(axis)].minimum, size); }
  void SetPreferred(Axis axis, float size) { Set(m_sizes[Index(axis)].preferred, size); }
  bool IgnoresLayout() const { return m_ignoreLayout; }
  void SetIgnoreLayout(bool ignore);

  LayoutSizes GetLayoutSizes(Axis axis) override { return m_sizes[Index(axis)]; }
  int LayoutPriority() const override { return kPriority; }
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override { MarkLayoutDirty(*GetNode()); }
  void OnDisable() override { MarkLayoutDirty(*GetNode()); }

 private:
  static constexpr int kPriority = 10;

  void Set(float& size, float value);

  std::array<LayoutSizes, 2> m_sizes;
  bool m_ignoreLayout = false;
};

}  // namespace dotloom
