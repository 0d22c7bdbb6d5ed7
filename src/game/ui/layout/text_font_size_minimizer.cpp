/*
 * Gives a group of texts one shared font size. Enabling the component, or a change in a listed
 * text, starts a coroutine that lets the visible texts fit themselves at the end of the frame,
 * then sets the smallest result on them.
 */
#include "game/ui/layout/text_font_size_minimizer.h"

#include "engine/scene/fields.h"
#include "game/ui/localization/orrin_text_pro.h"

namespace dotloom {

DOTLOOM_COMPONENT(TextFontSizeMinimizer)

void TextFontSizeMinimizer::Describe(Fields& fields) {
  fields("texts", m_texts)("minFont", m_minFont)("maxFont", m_maxFont);
}

void TextFontSizeMinimizer::OnEnable() {
  for (const Handle<OrrinTextPro>& text : m_texts) {
    if (text) text->TextChanged.Add(this, &TextFontSizeMinimizer::TextChanged);
  }
  ResizeText();
}

void TextFontSizeMinimizer::OnDisable() {
  for (const Handle<OrrinTextPro>& text : m_texts) {
    if (text) text->TextChanged.RemoveAll(this);
  }
}

void TextFontSizeMinimizer::ResizeText() {
  // Requests made during a run are dropped, so several texts changing in one frame cost one pass.
  if (IsActiveAndEnabled() && !m_resize.IsRunning()) m_resize = StartRoutine(Resize());
}

Task<> TextFontSizeMinimizer::Resize() {
  co_await EndOfFrame();
  std::vector<Handle<OrrinTextPro>> shown = m_texts;
  std::erase_if(shown, [](const Handle<OrrinTextPro>& text) { return !text || !text->IsActiveAndEnabled(); });
  float common = m_maxFont;
  for (const Handle<OrrinTextPro>& text : shown) {
    text->SetBestFitRange(m_minFont, m_maxFont);
    text->SetBestFit(true);
    // Fitted sizes of 28.6, 21.9 and 30 take this from 33 to 28, 21 and 21.
    common = std::min(common, std::floor(text->Layout().fontSize));
  }
  for (const Handle<OrrinTextPro>& text : shown) {
    text->SetBestFit(false);
    text->SetFontSize(common);
  }
}

}  // namespace dotloom
