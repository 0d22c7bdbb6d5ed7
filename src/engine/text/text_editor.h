// A text being typed: what may be entered, and where the caret stands. Indices count characters.
#pragma once

#include <string>
#include <string_view>

#include "base/enum_names.h"

namespace dotloom {

enum class ContentType {
  Standard,
  Multiline,  // As Standard, with line feeds.
  Integer,
  Decimal,  // A comma is entered as a point.
  Alphanumeric,
};
DOTLOOM_ENUM_NAMES(ContentType, Standard, Multiline, Integer, Decimal, Alphanumeric)

struct TypingRules {
  // The limit of a field that names none, so that a huge paste cannot stall the game.
  static constexpr int kLongestText = 16384;

  ContentType content = ContentType::Standard;
  int characterLimit = 0;  // Zero stands for kLongestText.
};

class TextEditor {
 public:
  // Keeps what the rules allow of the text, and puts the caret at its end.
  explicit TextEditor(std::string_view text = {}, TypingRules rules = {});

  std::string Text() const;
  int Length() const { return static_cast<int>(m_text.size()); }
  int Caret() const { return m_caret; }
  void SetCaret(int index);  // Clamped.

  // Characters that the rules refuse are skipped.
  void Insert(std::string_view typed);
  // These treat a letter and its marks as one.
  void MoveBack() { m_caret = PreviousStop(); }
  void MoveForward() { m_caret = NextStop(); }
  void EraseBack();
  void EraseForward();
  // A line here is what lies between line feeds.
  void MoveToLineStart();
  void MoveToLineEnd();

 private:
  bool Accepts(char32_t character) const;
  bool AcceptsInNumber(char32_t character) const;
  int PreviousStop() const;
  int NextStop() const;

  TypingRules m_rules;
  std::u32string m_text;
  int m_caret = 0;
};

}  // namespace dotloom
