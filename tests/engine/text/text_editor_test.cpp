/*
 * Checks which typed characters survive the typing rules, and that caret moves and erasing work on
 * whole letters, not code points.
 */
#include "engine/text/text_editor.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(TextEditor, KeepsOnlyWhatTheRulesAllow) {
  const struct {
    TypingRules rules;
    std::string_view typed, kept;
  } cases[] = {
      {{ContentType::Standard}, "a <b>\r\n\x01é", "a <b>é"}, {{ContentType::Multiline}, "a\r\nb", "a\nb"},
      {{ContentType::Integer}, "--1x2-.3", "-123"},          {{ContentType::Decimal}, "-1,5.2", "-1.52"},
      {{ContentType::Alphanumeric}, "a-Я 7!", "aЯ7"},        {{ContentType::Standard, 3}, "ぬりえです", "ぬりえ"},
  };
  for (const auto& [rules, typed, kept] : cases) EXPECT_EQ(TextEditor(typed, rules).Text(), kept);

  TextEditor number("-1", {ContentType::Integer});
  number.SetCaret(0);
  number.Insert("-2");
  EXPECT_EQ(number.Text(), "-1") << "nothing may come before the sign";
}

// The caret starts at the end, so the first EraseForward does nothing. MoveBack then steps over o
// with its mark, and EraseBack takes e and its accent together. A caret of -5 becomes 0.
TEST(TextEditor, EditsWholeLettersAndStopsAtTheEnds) {
  TextEditor editor("ae\u0301o\u0308");
  editor.EraseForward();
  editor.MoveBack();
  editor.EraseBack();
  EXPECT_EQ(editor.Text(), "ao\u0308");
  editor.EraseForward();
  editor.SetCaret(-5);
  editor.EraseBack();
  editor.Insert("Ж");
  EXPECT_EQ(editor.Text(), "Жa");
}

}  // namespace
}  // namespace dotloom
