// Arrangements of children that the engine's layout groups do not offer.
#pragma once

#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/layout/table_layout_group.h"

namespace dotloom {

// Spreads its children over its height, with equal gaps between them and half a gap at each end. The children are
// anchored at the top and have their pivot in the middle.
class CustomVerticalLayoutGroup : public Component {
 public:
  void ForceUpdate();

 protected:
  void OnFirstFrame() override { ForceUpdate(); }
  void OnUpdate() override;

 private:
  std::vector<Handle<Node>> SpreadNodes() const;

  float m_rectHeight = 0;
};

// Where any of these are below such a group, only they are spread, in the order of their field siblingIndex. Each is
// drawn in front of its plain siblings.
class CustomVerticalLayoutGroupElement : public Component {
 public:
  int SiblingIndex() const { return m_siblingIndex; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override { GetNode()->SetAsLastSibling(); }

 private:
  int m_siblingIndex = 0;
};

// A column as high as the layout elements of its first children together, without padding or spacing.
class CustomVerticalSizeFitter : public VerticalLayoutGroup {
 protected:
  void OnCreate() override;
  LayoutSizes Measure(Axis axis) override;

 private:
  std::vector<Handle<LayoutElement>> m_layoutElements;
};

// A table that shares its spare width among its column gaps and sides. Fields: header, splitter, which are indented
// to match.
class FlexibleRowSpacingGroupWithHeader : public TableLayoutGroup {
 public:
  void CalculateColumnSpacing();
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  Handle<Node> m_header, m_splitter;
};

}  // namespace dotloom
