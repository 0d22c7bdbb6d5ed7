/*
 * Keeps a number within a range and lays out the fill, image and handle to match. Presses and
 * drags become a share of the track, then a value, and go through SetValue, which raises the event
 * only when the stored value has changed.
 */
#include "engine/ui/slider.h"

#include "engine/scene/fields.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace dotloom {

DOTLOOM_COMPONENT(Slider)

void Slider::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("min", m_min)("max", m_max)("value", m_value)("wholeNumbers", m_wholeNumbers);
  fields("fill", m_fill)("fillImage", m_fillImage)("handle", m_handle);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the nodes in line with the value the slider starts with, without raising the event.
  SetValueSilently(m_value);
}

void Slider::SetValue(float value) {
  const float before = m_value;
  SetValueSilently(value);
  if (m_value != before) OnValueChanged.Raise(m_value);
}

void Slider::SetValueSilently(float value) {
  if (std::isnan(value)) value = m_min;  // As a progress of 0 out of 0 is.
  // In the default rounding mode halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes
  // 4.
  m_value = Clamp(m_wholeNumbers ? std::nearbyint(value) : value, m_min, m_max);

  const float share = NormalizedValue();
  if (m_fill) m_fill->SetAnchors({0, m_fill->AnchorMin().y}, {share, m_fill->AnchorMax().y});
  if (m_fillImage) m_fillImage->SetFillAmount(share);
  if (m_handle) m_handle->SetAnchors({share, m_handle->AnchorMin().y}, {share, m_handle->AnchorMax().y});
}

void Slider::SetRange(float min, float max) {
  m_min = min;
  m_max = max;
  SetValue(m_value);
}

void Slider::SetWholeNumbers(bool whole) {
  m_wholeNumbers = whole;
  SetValue(m_value);
}

std::optional<float> Slider::ShareAt(const PointerEvent& event) const {
  if (!IsActiveAndEnabled() || !IsInteractable()) return std::nullopt;
  const Handle<Node> track = m_handle ? m_handle->Parent() : m_fill ? m_fill->Parent() : GetNode();
  const std::optional<Vec2> point = ScreenToLocal(*track, event.position);
  if (!point || track->Size().x <= 0) return std::nullopt;
  // On a track from -100 to 100, a point at 50 gives 0.75. Beyond the track the share leaves 0 to
  // 1, and SetValueSilently clamps the value.
  return (point->x - track->GetRect().x) / track->Size().x;
}

void Slider::OnPointerDown(PointerEvent& event) {
  Selectable::OnPointerDown(event);
  const std::optional<float> share = ShareAt(event);
  if (!share) return;
  const std::optional<Vec2> onHandle = m_handle ? ScreenToLocal(*m_handle, event.position) : std::nullopt;
  if (onHandle && m_handle->GetRect().Contains(*onHandle)) {
    // Taken at 0.53 while the value stands at 0.5, the grip is 0.03, and dragging to 0.63 then
    // gives 0.6.
    m_grip = *share - NormalizedValue();
  } else {
    m_grip = 0;
    OnDrag(event);
  }
}

void Slider::OnDrag(PointerEvent& event) {
  if (const auto share = ShareAt(event)) SetValue(Lerp(m_min, m_max, *share - m_grip));
}

}  // namespace dotloom
