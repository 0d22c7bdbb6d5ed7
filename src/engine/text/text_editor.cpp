/*
 * Edits a string of code points at a caret that stays between 0 and its length. Text enters only
 * through Insert, which tests each character at the caret's place of that moment, so the starting
 * text is filtered just as typing is. Steps and deletions share PreviousStop and NextStop.
 */
#include "engine/text/text_editor.h"

#include <unicode/uchar.h>

#include "base/math.h"
#include "base/utf8.h"

namespace dotloom {
namespace {

bool IsMark(char32_t character) { return u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_GRAPHEME_EXTEND); }

}  // namespace

TextEditor::TextEditor(std::string_view text, TypingRules rules) : m_rules(rules) { Insert(text); }

std::string TextEditor::Text() const { return Utf8::Encode(m_text); }

void TextEditor::SetCaret(int index) { m_caret = Clamp(index, 0, Length()); }

void TextEditor::Insert(std::string_view typed) {
  const int limit = m_rules.characterLimit > 0 ? m_rules.characterLimit : TypingRules::kLongestText;
  for (size_t offset = 0; offset < typed.size() && Length() < limit;) {
    char32_t character = Utf8::Next(typed, offset);
    // Changed before the test, so "1,5" becomes "1.5" and a second comma is refused like a second
    // point.
    if (m_rules.content == ContentType::Decimal && character == U',') character = U'.';
    if (Accepts(character)) m_text.insert(m_caret++, 1, character);
  }
}

void TextEditor::EraseBack() {
  const int start = PreviousStop();
  m_text.erase(start, m_caret - start);
  m_caret = start;
}

// At the end of the text NextStop equals the caret and nothing is erased.
void TextEditor::EraseForward() { m_text.erase(m_caret, NextStop() - m_caret); }

void TextEditor::MoveToLineStart() {
  while (m_caret > 0 && m_text[m_caret - 1] != U'\n') --m_caret;
}

void TextEditor::MoveToLineEnd() {
  while (m_caret < Length() && m_text[m_caret] != U'\n') ++m_caret;
}

bool TextEditor::Accepts(char32_t character) const {
  const auto code = static_cast<UChar32>(character);
  const bool isControl = u_charType(code) == U_CONTROL_CHAR;
  switch (m_rules.content) {
    case ContentType::Standard: return !isControl;
    // Carriage returns are still refused, so a pasted "\r\n" becomes a single line feed.
    case ContentType::Multiline: return !isControl || character == U'\n';
    case ContentType::Integer:
    case ContentType::Decimal: return AcceptsInNumber(character);
    // Marks are let in because a letter may arrive as a base and a combining accent.
    case ContentType::Alphanumeric: return u_isalnum(code) || IsMark(character);
  }
  return false;
}

bool TextEditor::AcceptsInNumber(char32_t character) const {
  // Nothing may go before a minus: at the start of "-5" even a digit is refused.
  if (m_caret == 0 && m_text.starts_with(U'-')) return false;
  if (character == U'-') return m_caret == 0;
  if (character == U'.') return m_rules.content == ContentType::Decimal && m_text.find(U'.') == std::u32string::npos;
  return character >= U'0' && character <= U'9';
}

int TextEditor::PreviousStop() const {
  // For "e" and a combining accent with the caret at 2, index 1 is a mark, so the stop is 0.
  int index = std::max(m_caret - 1, 0);
  while (index > 0 && IsMark(m_text[index])) --index;
  return index;
}

int TextEditor::NextStop() const {
  int index = std::min(m_caret + 1, Length());
  while (index < Length() && IsMark(m_text[index])) ++index;
  return index;
}

}  // namespace dotloom
