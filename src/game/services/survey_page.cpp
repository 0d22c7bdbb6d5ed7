/*
 * Runs a survey page whose options are choices and whose free-text box belongs to one of them. A
 * toggle that goes on reaches the page through the option's Toggled event; the page records the
 * option's index, opens the box if the option is the box's own, and raises ResponseChanged. Typed
 * text reaches the page through TextChanged and also becomes the option's label. Closing the box
 * passes through SurveyInput::Hide, which raises BeforeHide so that the page fades its overlay
 * out.
 */
#include "game/services/survey_page.h"

#include <fmt/format.h>

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace dotloom {
namespace {

constexpr unsigned char kFourByteLead = 0xF0;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr size_t kFourByteLength = 4;

// Counts the bytes that start a character, so "é", two bytes in UTF-8, adds one and not two.
int CharacterCount(std::string_view text) {
  return static_cast<int>(
      std::ranges::count_if(text, [](unsigned char byte) { return (byte & kContinuationMask) != kContinuation; }));
}

}  // namespace

void SurveyOption::Describe(Fields& fields) {
  fields("toggle", _toggle)("text", _text)("paintableGraphic", _paintableGraphic)("colorOn", _colorOn)(
      "colorOff", _colorOff)("setMaxHeightIfInputEmpty", _setMaxHeightIfInputEmpty);
}

void SurveyOption::OnCreate() {
  // Taken before the padding below is added, so that RestoreLabel brings back the bare label.
  if (_text) m_ownLabel = _text->GetText();
  if (_toggle) {
    _toggle->OnValueChanged.Add(this, [this](bool on) {
      Paint(on);
      Toggled.Raise(on);
    });
    Paint(_toggle->IsOn());
  }
  // The option that opens the free-text field keeps the room the field will need, until the layout has taken it.
  if (_setMaxHeightIfInputEmpty && _text) {
    _text->SetText(m_ownLabel + kRoomForInput);
    // The handle is a parameter and not a capture, so it lives in the coroutine's own frame; a
    // capture would be gone with the lambda after this statement. The option may be destroyed
    // during the wait, hence the check.
    StartRoutine([](Handle<SurveyOption> option) -> Task<> {
      co_await NextFrame();
      if (option) option->RestoreLabel();
    }(this));
  }
}

bool SurveyOption::IsOn() const { return _toggle && _toggle->IsOn(); }

void SurveyOption::SetOnSilently(bool on) {
  if (!_toggle) return;
  _toggle->SetOnSilently(on);
  // The silent change raises no event, so the colour has to follow by hand, and the page hears no
  // answer.
  Paint(on);
}

void SurveyOption::SetLabel(const std::string& text) {
  if (_text) _text->SetText(text);
}

void SurveyOption::Paint(bool on) {
  if (_paintableGraphic) _paintableGraphic->SetColor(on ? _colorOn : _colorOff);
}

// Relies on valid UTF-8, where a lead byte from 0xF0 up opens a four-byte character: "a", an emoji
// of four bytes and "b" leave "ab". A character cut off at the end moves the index past the size
// and ends the loop.
std::string SurveyInput::WithoutSurrogates(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) >= kFourByteLead) {
      i += kFourByteLength;
      continue;
    }
    kept += text[i++];
  }
  return kept;
}

std::string SurveyInput::CounterText(int length) {
  return length >= kLimit ? fmt::format("<color=black>{0}</color>/{1}", length, kLimit)
                          : fmt::format("{0}/{1}", length, kLimit);
}

void SurveyInput::Describe(Fields& fields) {
  fields("option", _option)("field", m_field)("counter", m_counter)("bottomFade", m_bottomFade)(
      "container", m_container)("maximizedContainer", _maximizedInputContainer);
}

void SurveyInput::OnCreate() {
  if (m_container) m_restOffsets = {m_container->OffsetMin(), m_container->OffsetMax()};
  if (!m_field) return;
  m_field->SetCharacterLimit(kLimit);
  m_field->Changed.Add(this, &SurveyInput::OnChanged);
  m_field->EditEnded.Add(this, &SurveyInput::OnEditEnded);
  if (m_counter) m_counter->SetText(CounterText(0));
}

void SurveyInput::OnChanged(const std::string& typed) {
  const std::string text = WithoutSurrogates(typed);
  // Without notice, as a notice would enter OnChanged again from within itself.
  if (text != typed) m_field->SetTextWithoutNotice(text);
  _text = text;
  if (_option) _option->SetLabel(text.empty() ? _option->OwnLabel() : text);
  if (m_counter) m_counter->SetText(CounterText(CharacterCount(text)));
  if (m_bottomFade) m_bottomFade->SetActive(TakesMoreThanOneLine(text));
  TextChanged.Raise(_text);
}

// Wrapped lines count as well as line breaks.
bool SurveyInput::TakesMoreThanOneLine(const std::string& text) const {
  const Handle<Text> label = m_field ? m_field->Label() : nullptr;
  if (!label) return text.find('\n') != std::string::npos;
  return label->LayoutOf(text).lines.size() > 1;
}

void SurveyInput::OnEditEnded(const std::string& text) { Hide(); }

void SurveyInput::Show() {
  if (_shown) return;
  _shown = true;
  BeforeShow.Raise();
  GetNode()->SetActive(true);
  if (_maximizedInputContainer)
    MoveEdges({_maximizedInputContainer->OffsetMin(), _maximizedInputContainer->OffsetMax()});
  if (m_field) m_field->Focus();
}

Tween SurveyInput::MoveEdges(std::pair<Vec2, Vec2> to) {
  m_resize.Kill();
  // Without a container the answer is still a tween, of no length, so that Hide can hang its
  // completion on it.
  if (!m_container) return m_resize = Tweens::Call(this, 0, {});
  // The start is read from where the container stands now, so a box closed halfway through opening
  // shrinks from there without a jump.
  const std::pair<Vec2, Vec2> from{m_container->OffsetMin(), m_container->OffsetMax()};
  m_resize = Tweens::Value<float>(this, 0, 1, kResizeSeconds, [this, from, to](float progress) {
               if (m_container) {
                 m_container->SetOffsets(LerpUnclamped(from.first, to.first, progress),
                                         LerpUnclamped(from.second, to.second, progress));
               }
             }).SetEase(Ease::OutCubic);
  return m_resize;
}

void SurveyInput::Hide() {
  if (!_shown) return;
  // Cleared before Unfocus: if that ends the edit, OnEditEnded calls Hide again, which then
  // returns at its first line.
  _shown = false;
  BeforeHide.Raise();
  if (m_field) m_field->Unfocus();
  if (_text.empty() && _option) _option->RestoreLabel();
  // An empty box goes out of sight when the move ends, a filled one stays active at its resting
  // size. The text is read at that moment, not when Hide was called.
  const auto hideWhenEmpty = [this] {
    if (_text.empty()) GetNode()->SetActive(false);
  };
  MoveEdges(m_restOffsets).OnComplete(hideWhenEmpty);
}

void SurveyPage::Describe(Fields& fields) {
  fields("toggleGroup", _toggleGroup)("options", _options)("input", _surveyInput)("optionsOverlay", _optionsOverlay);
}

void SurveyPage::OnCreate() {
  // The index is the answer's number, so the order of the list matters; an empty entry is skipped
  // but keeps its place.
  for (size_t index = 0; index < _options.size(); ++index) {
    if (!_options[index]) continue;
    if (_toggleGroup && _options[index]->GetToggle()) _options[index]->GetToggle()->SetGroup(_toggleGroup);
    _options[index]->Toggled.Add(this, [this, index](bool on) { OnOptionToggled(index, on); });
  }
  if (_surveyInput) {
    _surveyInput->TextChanged.Add(this, &SurveyPage::OnInputChanged);
    // However the box closes, by the close button or by the end of the edit, the choices come back into view.
    _surveyInput->BeforeHide.Add(this, [this] { ShowOverlay(false); });
  }
}

void SurveyPage::Init() {
  m_response = kNoResponse;
  m_responseText.clear();
  for (const Handle<SurveyOption>& option : _options) {
    if (option) option->SetOnSilently(false);
  }
  if (_optionsOverlay) _optionsOverlay->SetAlpha(0);
}

void SurveyPage::OnOptionToggled(size_t index, bool on) {
  // In a group, the option that gives way may report too; its false must not wipe out the new
  // choice.
  if (!on) return;
  const bool bound = _surveyInput && _surveyInput->Option() == _options[index];
  m_response = static_cast<int>(index);
  // The box's own option takes up the text typed earlier, another option answers without text.
  m_responseText = bound ? _surveyInput->GetText() : std::string();
  if (bound) {
    ShowOverlay(true);
    _surveyInput->Show();
  }
  ResponseChanged.Raise(m_response, m_responseText);
}

// Typing makes the box's option the answer by itself; a box whose option is not in the list
// changes nothing.
void SurveyPage::OnInputChanged(const std::string& text) {
  const Handle<SurveyOption> option = _surveyInput->Option();
  const auto found = std::ranges::find(_options, option);
  if (found == _options.end()) return;
  m_response = static_cast<int>(found - _options.begin());
  m_responseText = text;
  ResponseChanged.Raise(m_response, m_responseText);
}

bool SurveyPage::CloseInput() {
  if (!_surveyInput || !_surveyInput->IsShown()) return false;
  _surveyInput->Hide();
  return true;
}

void SurveyPage::ShowOverlay(bool shown) {
  if (!_optionsOverlay) return;
  m_overlayFade.Kill();
  m_overlayFade = Tweens::Fade(_optionsOverlay, shown ? 1.0f : 0.0f, kOverlaySeconds);
}

DOTLOOM_COMPONENT(SurveyOption)
DOTLOOM_COMPONENT(SurveyInput)
DOTLOOM_COMPONENT(SurveyPage)

}  // namespace dotloom
