// A box to type into. templates/ui/text_field.xml shows the parts it needs.
#pragma once

#include <string>

#include "engine/text/text_editor.h"
#include "engine/ui/selectable.h"

namespace dotloom {

class Text;
struct Keystroke;

// Editing begins with a press on the field. Enter (in a single line), Tab, Back or a press elsewhere ends it, and what
// was typed stays. Right-to-left text is edited at its end only.
class InputField : public Selectable, public SelectionHandler {
 public:
  Event<const std::string&> Changed;
  Event<const std::string&> EditEnded;
  Event<const std::string&> Submitted;  // By Enter, after EditEnded.

  const std::string& GetText() const { return m_text; }
  // The rules for typing apply here too.
  void SetText(std::string_view text);
  void SetTextWithoutNotice(std::string_view text);
  void SetContentType(ContentType type);
  void SetCharacterLimit(int limit);

  Handle<Text> Label() const { return m_label; }
  Handle<Text> Placeholder() const { return m_placeholder; }

  void Focus();
  void Unfocus();
  int Caret() const { return m_editor.Caret(); }
  void SetCaret(int index);

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(PointerEvent& event) override;

  // text, content, characterLimit, label, placeholder, caret (a child of the label), focusMark
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void BeginEdit();
  void EndEdit();
  void ReadKeys();
  void Apply(const Keystroke& stroke);
  void MoveCaretTo(Vec2 point);
  void MoveCaretByLines(int lines);
  void NoteEdit();
  void ShowText();
  void ShowCaret();
  Rect CaretRect() const;

  std::string m_text;
  TypingRules m_rules;
  Handle<Text> m_label;
  Handle<Text> m_placeholder;
  Handle<Node> m_caret;
  Handle<Node> m_focusMark;

  TextEditor m_editor;
  bool m_focused = false;
  double m_blinkStart = 0;
};

}  // namespace dotloom
