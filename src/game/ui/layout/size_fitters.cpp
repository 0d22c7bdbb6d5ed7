/*
 * Derives one node's size from content, from its own width or from another node. The content
 * fitter works for a limited time, the child follower checks on every update, and the target copy
 * happens once. The button works within layout passes: measuring decides its width and whether the
 * text must shrink, and applying then reads that width back, so the two must agree on padding.
 */
#include "game/ui/layout/size_fitters.h"

#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(CustomContentSizeFitter)
DOTLOOM_COMPONENT(HeightDependsOnWidth)
DOTLOOM_COMPONENT(SetPrefferedHeightByChild)
DOTLOOM_COMPONENT(SetRectAsTarget)
DOTLOOM_COMPONENT(ButtonWithMaxTextSize)

void CustomContentSizeFitter::Describe(Fields& fields) {
  ContentSizeFitter::Describe(fields);
  fields("maxWidth", MaxWidth)("extra", Extra);
}

void CustomContentSizeFitter::OnCreate() {
  constexpr float kFittingSeconds = 1;
  ContentSizeFitter::OnCreate();
  // After a second the fitter switches itself off, so later content changes no longer resize the
  // node.
  StartDelayed(kFittingSeconds, [this] { SetEnabled(false); });
}

void CustomContentSizeFitter::DebugInit() {
  // Stopping the routines first keeps a pending switch-off from undoing the enable below.
  StopAllRoutines();
  SetEnabled(true);
}

float CustomContentSizeFitter::FittedSize(Axis axis) {
  const float size = ContentSizeFitter::FittedSize(axis);
  const bool limited = axis == Axis::Horizontal && GetFit(axis) == FitMode::Preferred && MaxWidth > 0;
  // Extra counts only when a limit applies. With Extra 30 and MaxWidth 200, a size of 100 becomes
  // 130 and 180 becomes 200; with MaxWidth 0 both stay unchanged.
  return limited ? std::min(size + Extra, MaxWidth) : size;
}

void HeightDependsOnWidth::Describe(Fields& fields) {
  fields("dependType", m_dependType)("onlyPreferred", m_onlyPreferred)("oversize", Oversize);
}

void HeightDependsOnWidth::Init() {
  StartDelayed(0, [this] { UpdateHeight(); });
}

float HeightDependsOnWidth::HeightFor(float width) const {
  constexpr float kGap = 20;
  switch (m_dependType) {
    // Half of what remains after a gap of 20: a width of 320 gives 150.
    case DependType::WidthMinus20Div2: return (width - kGap) / 2;
    case DependType::Equal: return width;
    // This is a sum, not a cap: 320 with an Oversize of 10 gives 330.
    case DependType::Max: return width + Oversize;
  }
  return 0;
}

void HeightDependsOnWidth::UpdateHeight() {
  const float height = HeightFor(GetNode()->Size().x);
  GetNode()->SetSizeAlong(Index(Axis::Vertical), height);
  const auto element = GetComponent<LayoutElement>();
  if (!element) return;
  element->SetPreferred(Axis::Vertical, height);
  // With onlyPreferred the old minimum stays, so a layout may still make the node lower.
  if (!m_onlyPreferred) element->SetMinimum(Axis::Vertical, height);
}

void SetPrefferedHeightByChild::Describe(Fields& fields) { fields("child", m_child); }

void SetPrefferedHeightByChild::OnUpdate() {
  // Passes on only real changes, so the layout element is not written every frame.
  if (m_child->Size().y == m_size) return;
  m_size = m_child->Size().y;
  GetComponent<LayoutElement>()->SetPreferred(Axis::Vertical, m_size);
}

void SetRectAsTarget::Describe(Fields& fields) { fields("target", m_target); }

void SetRectAsTarget::OnFirstFrame() {
  GetNode()->SetSize(m_target->Size());
  GetNode()->SetAnchoredPosition(m_target->GetRect().Center());
}

void ButtonWithMaxTextSize::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields("text", m_text)("defaultTextSize", m_defaultTextSize)("multiplier", m_multiplierForTextGenerator);
  fields("useStaticMaxSize", m_useStaticMaxSize)("maxSize", m_maxSize)("maxSizeCalculator", m_maxSizeCalculator);
}

float ButtonWithMaxTextSize::MaxWidth() const {
  constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  // A static limit takes precedence over the calculator node, and zero or less means no limit.
  if (m_useStaticMaxSize) return m_maxSize > 0 ? m_maxSize : kUnlimited;
  return m_maxSizeCalculator ? m_maxSizeCalculator->Size().x : kUnlimited;
}

LayoutSizes ButtonWithMaxTextSize::Measure(Axis axis) {
  if (axis != Axis::Horizontal || !m_text) return {};
  if (m_defaultTextSize > 0) m_text->SetFontSize(m_defaultTextSize);
  // Best fit then starts from the font size, so the preferred width is the same with it on or off.
  m_text->SetBestFitRange(m_text->Settings().minSize, m_text->FontSize());
  const float natural = m_text->PreferredWidth() * m_multiplierForTextGenerator + GetPadding().Total(axis);
  // A text of 200 with multiplier 1.1 and padding 20 needs 240. Under a limit of 220 best fit goes
  // on and 220 is reported; under 300 it stays off and the full 240 is.
  m_text->SetBestFit(natural > MaxWidth());
  return {.preferred = std::min(natural, MaxWidth())};
}

void ButtonWithMaxTextSize::ApplyLayout(Axis axis) {
  if (axis != Axis::Horizontal || !m_text) return;
  const float width = GetLayoutSizes(axis).preferred;
  GetNode()->SetSizeAlong(Index(axis), width);
  // The text gets the width inside the padding, 200 of 220 in that case, which is the room best
  // fit has to work with.
  m_text->GetNode()->SetSizeAlong(Index(axis), width - GetPadding().Total(axis));
  m_text->GetNode()->SetAnchoredPosition({GetPadding().left, -GetPadding().top});
}

}  // namespace dotloom
