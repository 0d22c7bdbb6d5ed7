// Keeps a banner's title and subtitle within the banner's width: while both fit on one line the column sizes to
// them with the standard margins; once either is too wide, both take the banner's width less the overflow margins.
// Fields, beside a vertical layout group's: parentTransform, sizeFitter, headerText, descrText, standartOffset,
// overflowOffset (left and right margins).
#pragma once

#include "engine/ui/layout/linear_layout_group.h"

namespace dotloom {

class ContentSizeFitter;
class Text;

class TopBannerTextContainer : public VerticalLayoutGroup {
 public:
  void ApplyLayout(Axis axis) override;
  bool IsOverflowing() const { return m_overflowing; }
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  void UseMargins(Vec2 margins);

  Handle<Node> m_parentTransform;
  Handle<ContentSizeFitter> m_sizeFitter;
  Handle<Text> m_headerText;
  Handle<Text> m_descrText;
  Vec2 m_standartOffset{};
  Vec2 m_overflowOffset{};
  bool m_overflowing = false;
};

}  // namespace dotloom
