/*
 * Turns clicks, typed text and slider moves into events for the cheats window, and sizes its
 * controls to their captions. A new caption goes through SetCaption, which stores it, shows it and
 * then applies the width from GetWidth. Typed numbers pass through Plain, which settles sign and
 * separators, and then ReadAll, which accepts a text only as a whole. Buttons and dynamic labels
 * also ask their callbacks for fresh state on each update.
 */
#include "game/debug/cheats/cheats_controls.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/debug/cheats/cheats_layout.h"

namespace dotloom {

DOTLOOM_COMPONENT(CheatsButton)
DOTLOOM_COMPONENT(CheatsButtonWithInput)
DOTLOOM_COMPONENT(CheatsLabel)
DOTLOOM_COMPONENT(CheatsToggle)
DOTLOOM_COMPONENT(CheatsSlider)

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here; otherwise substr would be given npos as its start and throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Any style of number: blanks around it, thousands separators ("1,000"), a sign before or after it, or parentheses
// for a negative one. What is left is plain enough for the standard readers.
std::optional<std::string> Plain(const std::string& typed) {
  std::string text = Trimmed(typed);
  // Commas go wherever they stand, so "1,000" becomes "1000" and "1,5" becomes "15". As a full
  // example, "(1,234)" loses its comma, then its parentheses, and leaves as "-1234".
  std::erase(text, ',');
  bool negative = false;
  // The length is tested first, because front() and back() need a string that is not empty.
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    text = Trimmed(text.substr(1, text.size() - 2));
    negative = true;
  } else if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
    negative = text.back() == '-';
    text = Trimmed(text.substr(0, text.size() - 1));
  } else if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text = Trimmed(text.substr(1));
  }
  // A second sign is refused, so "--5", "-5-" and "(-5)" are not numbers. Without this test "+-5"
  // would lose its plus and be read as -5.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  // Only a minus is put back, since std::from_chars accepts a leading minus but no plus.
  return negative ? "-" + text : text;
}

template <class T>
std::optional<T> ReadAll(const std::string& plain) {
  T value{};
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // from_chars stops at the first character it cannot use: "12abc" gives 12 with `end` at the "a".
  // Requiring the end of the text rejects that, and a number out of range for T comes back as an
  // error.
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

}  // namespace

float ICheatsElement::GetHeight() const {
  const Handle<Node> rect = RectTransform();
  return rect ? rect->Size().y : 0;
}

// Empty or malformed text gives nullopt and not 0, so a caller can tell it from a typed zero.
std::optional<float> ParseCheatFloat(const std::string& text) {
  const std::optional<std::string> plain = Plain(text);
  return plain ? ReadAll<float>(*plain) : std::nullopt;
}

// A decimal point or an exponent is allowed while the number stays whole, as in "12.0" or "1e3".
std::optional<int> ParseCheatInteger(const std::string& text) {
  const std::optional<std::string> plain = Plain(text);
  if (!plain) return std::nullopt;
  // Plain digits take this exact path. "1e3" stops after the 1 here, is read again as the double
  // 1000 and accepted, while "12.5" differs from its truncated 12 and is refused.
  if (const std::optional<int> whole = ReadAll<int>(*plain)) return whole;
  const std::optional<double> value = ReadAll<double>(*plain);
  // NaN is unequal to its own truncation and infinity fails the range test, so neither reaches the
  // cast, which would be undefined for them.
  if (!value || *value != std::trunc(*value) || *value < std::numeric_limits<int>::min() ||
      *value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// ---- Common

void CheatsControl::SetWidth(float width) { GetNode()->SetSizeAlong(0, width); }

// MinPreferredWidth is a floor: a short caption gets that width, a longer one the width of its
// text.
float CheatsControl::GetWidth() const { return std::max(CheatsLayout::CalcTextWidth(m_caption), MinPreferredWidth); }

void CheatsControl::SetCaption(const std::string& caption) {
  // Stored before the width is set, because GetWidth measures m_caption and not the label.
  m_caption = caption;
  if (m_captionLabel) m_captionLabel->SetText(caption);
  SetWidth(GetWidth());
}

// ---- Buttons

void CheatsButton::Describe(Fields& fields) {
  fields("captionLabel", m_captionLabel)("button", m_button)("minPreferredWidth", MinPreferredWidth);
}

void CheatsButton::OnCreate() {
  if (m_button) m_button->OnClick.Add(this, [this] { Clicked.Raise(); });
}

void CheatsButton::OnUpdate() {
  // A button without a callback counts as enabled.
  if (m_button) m_button->SetInteractable(!IsEnabledCallback || IsEnabledCallback());
}

void CheatsButtonWithInput::Describe(Fields& fields) {
  CheatsButton::Describe(fields);
  fields("input", m_input);
}

// The base version is not called, so a click raises the event of the chosen type and not Clicked.
void CheatsButtonWithInput::OnCreate() {
  if (m_button) m_button->OnClick.Add(this, &CheatsButtonWithInput::OnButtonClick);
}

void CheatsButtonWithInput::SetType(InputType type) {
  ContentType content;
  // The switch comes before Type is stored, so a value outside the enum throws and leaves the
  // control as it was.
  switch (type) {
    case InputType::Integer: content = ContentType::Integer; break;
    case InputType::Float: content = ContentType::Decimal; break;
    case InputType::String: content = ContentType::Standard; break;
    default: throw std::out_of_range("type");
  }
  Type = type;
  if (m_input) m_input->SetContentType(content);
}

// A String button raises its event even for empty text. The number types raise nothing when the
// text does not parse, so listeners are not handed a made-up 0.
void CheatsButtonWithInput::OnButtonClick() {
  const std::string text = m_input ? m_input->GetText() : std::string();
  switch (Type) {
    case InputType::String: ButtonClickedString.Raise(text); break;
    case InputType::Float:
      if (const std::optional<float> value = ParseCheatFloat(text)) ButtonClickedFloat.Raise(*value);
      break;
    case InputType::Integer:
      if (const std::optional<int> value = ParseCheatInteger(text)) ButtonClickedInteger.Raise(*value);
      break;
  }
}

// ---- Labels and toggles

void CheatsLabel::Describe(Fields& fields) {
  fields("captionLabel", m_captionLabel)("bounds", m_bounds)("minPreferredWidth", MinPreferredWidth);
}

void CheatsLabel::SetBoundsVisible(bool visible) {
  for (const Handle<Node>& frame : m_bounds) {
    if (frame) frame->SetActive(visible);
  }
}

void CheatsLabel::OnUpdate() {
  if (!UpdateCallback) return;
  const std::string text = UpdateCallback();
  // Without this return the width would be set again and CaptionUpdated raised on every update,
  // even for the same text.
  if (text == m_caption) return;
  SetCaption(text);
  // Raised after SetCaption, so listeners find the new caption and width in place.
  CaptionUpdated.Raise();
}

void CheatsToggle::Describe(Fields& fields) {
  fields("toggle", m_toggle)("captionLabel", m_captionLabel)("minPreferredWidth", MinPreferredWidth);
}

// ---- Sliders

void CheatsSlider::Describe(Fields& fields) {
  fields("captionLabel", m_captionLabel)("slider", m_slider)("valueText", m_valueText);
}

float CheatsSlider::GetWidth() const {
  // The value text has a fixed share, so the control keeps its width while the digits change.
  return CheatsLayout::CalcTextWidth(m_caption) + kValueTextWidth + MinimalSliderWidth;
}

void CheatsSlider::OnCreate() {
  if (m_slider) {
    m_slider->OnValueChanged.Add(this, [this](float value) {
      ShowValue(value);
      ValueChanged.Raise(value);
    });
  }
}

void CheatsSlider::Configure(float min, float max, float initialValue, bool onlyWhole) {
  // Set before ShowValue, which picks the number format by it.
  m_onlyWhole = onlyWhole;
  if (!m_slider) return;
  m_slider->SetWholeNumbers(onlyWhole);
  m_slider->SetRange(min, max);
  // The mode and range are set first, so that the start value meets the new limits. The silent
  // setter is why ShowValue is called by hand, with the value the slider holds and not the one
  // passed in.
  m_slider->SetValueSilently(initialValue);
  ShowValue(m_slider->Value());
}

void CheatsSlider::ShowValue(float value) {
  // A value of 12 reads "12" in whole mode and "12.00" otherwise.
  if (m_valueText) m_valueText->SetText(m_onlyWhole ? fmt::format("{:.0f}", value) : fmt::format("{:.2f}", value));
}

}  // namespace dotloom
