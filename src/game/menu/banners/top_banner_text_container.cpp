/*
 * Switches a text column between two layouts during the horizontal pass, after the base group has
 * placed its children. The size fitter, the width control and the side padding change together, so
 * one must not be changed without the others. OnEnable starts in the fitting state, and the
 * vertical pass is left to the base.
 */
#include "game/menu/banners/top_banner_text_container.h"

#include <cmath>

#include "engine/scene/fields.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerTextContainer)

void TopBannerTextContainer::Describe(Fields& fields) {
  VerticalLayoutGroup::Describe(fields);
  fields("parentTransform", m_parentTransform)("sizeFitter", m_sizeFitter)("headerText", m_headerText)(
      "descrText", m_descrText)("standartOffset", m_standartOffset)("overflowOffset", m_overflowOffset);
}

void TopBannerTextContainer::UseMargins(Vec2 margins) {
  Padding padding = GetPadding();
  // Margins hold left in x and right in y; fractions are dropped, so 12.7 gives 12.
  padding.left = std::trunc(margins.x);
  padding.right = std::trunc(margins.y);
  SetPadding(padding);
}

void TopBannerTextContainer::OnEnable() {
  VerticalLayoutGroup::OnEnable();
  if (m_sizeFitter) m_sizeFitter->SetFit(Axis::Horizontal, FitMode::Preferred);
  SetControlsSize(Axis::Horizontal, true);
  UseMargins(m_standartOffset);
}

void TopBannerTextContainer::ApplyLayout(Axis axis) {
  VerticalLayoutGroup::ApplyLayout(axis);
  if (axis != Axis::Horizontal || !m_parentTransform) return;
  const float margins = m_overflowOffset.x + m_overflowOffset.y;
  const float available = m_parentTransform->Size().x - margins;
  const float header = m_headerText ? m_headerText->PreferredWidth() : 0;
  const float description = m_descrText ? m_descrText->PreferredWidth() : 0;
  // Reaching the limit counts as overflow: with a parent of 400 and margins of 20 and 20, 360 is
  // available, and a title of 360 already overflows while 359 fits. A missing text counts as 0.
  m_overflowing = header >= available || description >= available;
  if (m_overflowing) {
    if (m_sizeFitter) m_sizeFitter->SetFit(Axis::Horizontal, FitMode::Unconstrained);
    SetControlsSize(Axis::Horizontal, false);
    UseMargins(m_overflowOffset);
    const float width = GetNode()->Size().x - margins;
    for (const Handle<Text>& text : {m_headerText, m_descrText}) {
      if (text) text->GetNode()->SetSizeAlong(0, width);
    }
    GetNode()->SetSizeDelta({0, GetNode()->SizeDelta().y});
  } else {
    if (m_sizeFitter) m_sizeFitter->SetFit(Axis::Horizontal, FitMode::Preferred);
    SetControlsSize(Axis::Horizontal, true);
    UseMargins(m_standartOffset);
  }
}

}  // namespace dotloom
