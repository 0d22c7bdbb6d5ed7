/*
 * Implements three independent ways to divide or sum space. The spreading group recomputes child
 * positions when its height changes, the fitter derives its height from layout elements collected
 * once at creation, and the table turns leftover width into equal column gaps and side padding
 * whenever it is enabled.
 */
#include "game/ui/layout/custom_groups.h"

#include <numeric>

namespace dotloom {

DOTLOOM_COMPONENT(CustomVerticalLayoutGroup)
DOTLOOM_COMPONENT(CustomVerticalLayoutGroupElement)
DOTLOOM_COMPONENT(CustomVerticalSizeFitter)
DOTLOOM_COMPONENT(FlexibleRowSpacingGroupWithHeader)

void CustomVerticalLayoutGroup::OnUpdate() {
  // Only a new height triggers a spread. After children are added, hidden or resized, ForceUpdate
  // must be called.
  if (GetNode()->Size().y != m_rectHeight) ForceUpdate();
}

std::vector<Handle<Node>> CustomVerticalLayoutGroup::SpreadNodes() const {
  auto marked = GetNode()->GetComponentsInChildren<CustomVerticalLayoutGroupElement>();
  std::ranges::stable_sort(marked, {}, [](const auto& element) { return element->SiblingIndex(); });
  std::vector<Handle<Node>> nodes;
  for (const auto& element : marked) nodes.push_back(element->GetNode());
  // The fallback comes before inactive nodes are dropped, so a group whose marked elements are all
  // hidden spreads nothing rather than its plain children.
  if (nodes.empty()) nodes = GetNode()->Children();
  std::erase_if(nodes, [](const Handle<Node>& node) { return !node->IsActiveSelf(); });
  return nodes;
}

void CustomVerticalLayoutGroup::ForceUpdate() {
  m_rectHeight = GetNode()->Size().y;
  const std::vector<Handle<Node>> nodes = SpreadNodes();
  float spare = m_rectHeight;
  for (const Handle<Node>& node : nodes) spare -= node->Size().y;
  float top = 0;
  for (const Handle<Node>& node : nodes) {
    // For height 300 and children of 50 and 100, spare is 150 and each slot gains 75. The slots
    // are 125 and 175, with centres at -62.5 and -212.5.
    const float slot = node->Size().y + spare / nodes.size();
    node->SetAnchoredPosition({0, top - slot / 2});
    top -= slot;
  }
}

void CustomVerticalLayoutGroupElement::Describe(Fields& fields) { fields("siblingIndex", m_siblingIndex); }

void CustomVerticalSizeFitter::OnCreate() {
  for (const Handle<Node>& child : GetNode()->Children()) {
    m_layoutElements.push_back(child->GetComponentInChildren<LayoutElement>());
  }
}

LayoutSizes CustomVerticalSizeFitter::Measure(Axis axis) {
  const LayoutSizes measured = VerticalLayoutGroup::Measure(axis);
  if (axis != Axis::Vertical) return measured;
  float height = 0;
  for (const Handle<LayoutElement>& element : m_layoutElements) {
    const LayoutSizes sizes = element ? element->GetLayoutSizes(axis) : LayoutSizes();
    // A child without a layout element adds nothing; otherwise the larger of its two sizes counts.
    height += std::max({sizes.minimum, sizes.preferred, 0.0f});
  }
  GetNode()->SetSizeAlong(Index(axis), height);
  return measured;
}

void FlexibleRowSpacingGroupWithHeader::Describe(Fields& fields) {
  TableLayoutGroup::Describe(fields);
  fields("header", m_header)("splitter", m_splitter);
}

void FlexibleRowSpacingGroupWithHeader::OnEnable() {
  TableLayoutGroup::OnEnable();
  CalculateColumnSpacing();
}

void FlexibleRowSpacingGroupWithHeader::CalculateColumnSpacing() {
  const std::vector<float>& widths = ColumnWidths();
  const int spare = ToInt(std::abs(GetNode()->Size().x - std::accumulate(widths.begin(), widths.end(), 0.0f)));
  // A width of 1000 with columns of 300, 300 and 200 leaves 200, which makes four gaps of 50: two
  // between columns and one at each side.
  const int wholeGap = spare / static_cast<int>(widths.size() + 1);
  const auto gap = static_cast<float>(wholeGap);
  SetPadding({gap, GetPadding().top, gap, GetPadding().bottom});
  SetColumnSpacing(gap);
  for (const Handle<Node>& node : {m_header, m_splitter}) {
    if (node) node->SetAnchoredPosition({gap, node->AnchoredPosition().y});
  }
}

}  // namespace dotloom
