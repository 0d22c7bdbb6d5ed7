/*
 * Sizes the node that each component sits on, when the layout pass calls ApplyLayout for an axis.
 * ContentSizeFitter takes its answer from the node's own layout sources, while AspectRatioFitter
 * derives one side from the other, or both from the parent. The pass settles widths before
 * heights, so a height derived here reads a final width.
 */
#include "engine/ui/layout/fitters.h"

#include "engine/scene/fields.h"

namespace dotloom {

DOTLOOM_COMPONENT(ContentSizeFitter)
DOTLOOM_COMPONENT(AspectRatioFitter)

void ContentSizeFitter::Describe(Fields& fields) { fields("horizontal", m_fit[0])("vertical", m_fit[1]); }

void ContentSizeFitter::ApplyLayout(Axis axis) {
  if (GetFit(axis) != FitMode::Unconstrained) GetNode()->SetSizeAlong(Index(axis), FittedSize(axis));
}

float ContentSizeFitter::FittedSize(Axis axis) {
  // The joint answer is never negative, so a node whose sources give no size is fitted to 0.
  const LayoutSizes sizes = LayoutSizesOf(*GetNode(), axis);
  return GetFit(axis) == FitMode::Minimum ? sizes.minimum : sizes.preferred;
}

void AspectRatioFitter::Describe(Fields& fields) { fields("mode", m_mode)("ratio", m_ratio); }

// The axis is ignored, so the same work runs in both halves of the pass.
void AspectRatioFitter::ApplyLayout(Axis) {
  if (!HasRatio()) return;
  Node& node = *GetNode();
  switch (m_mode) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: return node.SetSizeAlong(Index(Axis::Vertical), node.Size().x / m_ratio);
    case AspectMode::HeightControlsWidth: return node.SetSizeAlong(Index(Axis::Horizontal), node.Size().y * m_ratio);
    case AspectMode::FitInParent:
    case AspectMode::CoverParent: return FitToParent();
  }
}

LayoutSizes AspectRatioFitter::GetLayoutSizes(Axis axis) {
  // An empty answer leaves the size to the node's other sources. Width 300 at ratio 1.5 asks for a
  // height of 200, with no share of spare room.
  if (axis != Axis::Vertical || m_mode != AspectMode::WidthControlsHeight || !HasRatio()) return {};
  const float height = GetNode()->Size().x / m_ratio;
  return {height, height, 0};
}

void AspectRatioFitter::FitToParent() {
  Node& node = *GetNode();
  if (!node.Parent()) return;
  const Vec2 room = node.Parent()->Size();
  // In a parent of 400 by 300 at ratio 2, fitting takes min(400, 600) and gives 400 by 200;
  // covering takes 600 and gives 600 by 300.
  const float width =
      m_mode == AspectMode::FitInParent ? std::min(room.x, room.y * m_ratio) : std::max(room.x, room.y * m_ratio);
  // Stretched, so that a change of the parent's size is a change of this node's.
  node.SetAnchors(Vec2(0), Vec2(1));
  node.SetAnchoredPosition({});
  node.SetSize({width, width / m_ratio});
}

}  // namespace dotloom
