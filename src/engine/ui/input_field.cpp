/*
 * Turns keystrokes and presses into edits of m_editor and shows the result through a label, a
 * placeholder and a caret. Selection starts an edit, which hooks ReadKeys into the input phase;
 * EndEdit unhooks it. Edits by key and SetText end in NoteEdit, which copies the editor's text to
 * m_text, refreshes the label and raises Changed if the text differs. OnLateUpdate blinks the
 * caret and scrolls the label to it.
 */
#include "engine/ui/input_field.h"

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

constexpr double kBlinkSeconds = 1;

// Keys are read before any update, so that Back closes the field and not the window around it.
constexpr FramePhase kKeyPhase = FramePhase::Input;

void Show(const Handle<Node>& node, bool shown) {
  if (node && node->IsActiveSelf() != shown) node->SetActive(shown);
}

// The shift nearest to the present one that brings the caret into view and leaves no room that the text could fill.
Vec2 ScrollToShow(Vec2 shift, const Rect& view, const Rect& content, const Rect& caret) {
  const Vec2 least = glm::min(view.Max() - content.Max(), Vec2(0));
  const Vec2 most = glm::max(view.Min() - content.Min(), Vec2(0));
  shift = glm::clamp(shift, least, most);
  // The caret has the last word. With a view of 0 to 100, text to 250 and a caret at 180 to 182, a
  // shift of 0 lies within -150 to 0 and becomes 100 - 182 = -82.
  return glm::min(glm::max(shift, view.Min() - caret.Min()), view.Max() - caret.Max());
}

}  // namespace

DOTLOOM_COMPONENT(InputField)

void InputField::SetText(std::string_view text) {
  m_editor = TextEditor(text, m_rules);
  NoteEdit();
}

void InputField::SetTextWithoutNotice(std::string_view text) {
  // The view may point into m_text, as it does from OnCreate, so m_text is assigned only after the
  // editor is built.
  m_editor = TextEditor(text, m_rules);
  m_text = m_editor.Text();
  ShowText();
}

void InputField::SetContentType(ContentType type) {
  m_rules.content = type;
  // Puts the present text through the new rules; Changed is raised only if that alters it.
  SetText(m_text);
}

void InputField::SetCharacterLimit(int limit) {
  m_rules.characterLimit = limit;
  SetText(m_text);
}

void InputField::Focus() {
  if (IsActiveAndEnabled() && IsInteractable()) EventSystem::SetSelected(GetNode());
}

void InputField::Unfocus() {
  if (EventSystem::Selected() == GetNode()) EventSystem::SetSelected(nullptr);
  EndEdit();
}

void InputField::SetCaret(int index) {
  m_editor.SetCaret(index);
  NoteEdit();
}

void InputField::OnSelect() { BeginEdit(); }

void InputField::OnDeselect() { EndEdit(); }

void InputField::OnPointerDown(PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable() || !m_label) return;
  const Node& label = *m_label->GetNode();
  if (const auto point = ScreenToLocal(label, event.position)) MoveCaretTo(*point - label.GetRect().Min());
  NoteEdit();
}

void InputField::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields("text", m_text)("content", m_rules.content)("characterLimit", m_rules.characterLimit);
  fields("label", m_label)("placeholder", m_placeholder)("caret", m_caret)("focusMark", m_focusMark);
}

void InputField::OnCreate() {
  Selectable::OnCreate();
  SetTextWithoutNotice(m_text);
}

void InputField::OnLateUpdate() {
  if (!IsInteractable()) Unfocus();
  ShowCaret();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  Unfocus();
}

void InputField::BeginEdit() {
  if (m_focused || !IsInteractable()) return;
  m_focused = true;
  m_blinkStart = Time::UnscaledNow();
  Input::SetTextEntry(true);
  World::Phase(kKeyPhase).AddUnique(this, &InputField::ReadKeys);
}

void InputField::EndEdit() {
  // Cleared before anything else, so a second call, even from a handler of EditEnded, returns at
  // once.
  if (!std::exchange(m_focused, false)) return;
  Input::SetTextEntry(false);
  World::Phase(kKeyPhase).Remove(this, &InputField::ReadKeys);
  ShowCaret();
  EditEnded.Raise(std::string(m_text));
}

void InputField::ReadKeys() {
  // A handler raised by Apply may destroy the field or end the edit, so both are checked before
  // each stroke. The list is copied because it may change during the loop.
  const Handle<InputField> self = this;
  for (const Keystroke& stroke : std::vector(Input::Keystrokes())) {
    if (!self || !m_focused) return;
    Apply(stroke);
  }
}

void InputField::Apply(const Keystroke& stroke) {
  const bool isMultiline = m_rules.content == ContentType::Multiline;
  const bool submits = stroke.key == Key::Enter && !isMultiline;
  if (submits || stroke.key == Key::Back || stroke.key == Key::Tab) {
    Input::ConsumeKey(stroke.key);
    Unfocus();
    // Unfocus raised EditEnded, whose handlers may have destroyed the field.
    if (submits && IsAlive()) Submitted.Raise(std::string(m_text));
    return;
  }
  // clang-format off
  switch (stroke.key) {
    case Key::None:      m_editor.Insert(stroke.text); break;
    // Only reached in a multiline field, since Enter submits in the others.
    case Key::Enter:     m_editor.Insert("\n"); break;
    case Key::Backspace: m_editor.EraseBack(); break;
    case Key::Delete:    m_editor.EraseForward(); break;
    case Key::Left:      m_editor.MoveBack(); break;
    case Key::Right:     m_editor.MoveForward(); break;
    case Key::Up:        MoveCaretByLines(-1); break;
    case Key::Down:      MoveCaretByLines(1); break;
    case Key::Home:      m_editor.MoveToLineStart(); break;
    case Key::End:       m_editor.MoveToLineEnd(); break;
    case Key::V:         if (stroke.control) m_editor.Insert(Clipboard::Text()); break;
    // Leaves without NoteEdit, so a key that means nothing here does not restart the blink.
    default:             return;
  }
  // clang-format on
  NoteEdit();
}

void InputField::MoveCaretTo(Vec2 point) { m_editor.SetCaret(m_label->Layout().GapAt(point)); }

void InputField::MoveCaretByLines(int lines) {
  if (!m_label) return;
  const TextLayout& layout = m_label->Layout();
  const CharacterBox& caret = layout.characters[std::min<size_t>(Caret(), layout.characters.size() - 1)];
  // Up on the first line and down on the last stay on that line.
  const TextLine& line = layout.lines[Clamp(caret.line + lines, 0, static_cast<int>(layout.lines.size()) - 1)];
  MoveCaretTo({caret.left, line.baseline});
}

void InputField::NoteEdit() {
  m_blinkStart = Time::UnscaledNow();
  // The old text is kept for the comparison, so moving only the caret does not raise Changed.
  // ShowText comes first, so handlers find the label up to date.
  const std::string before = std::exchange(m_text, m_editor.Text());
  ShowText();
  if (m_text != before) Changed.Raise(std::string(m_text));
}

void InputField::ShowText() {
  if (m_placeholder) Show(m_placeholder->GetNode(), m_text.empty());
  if (!m_label) return;
  m_label->SetRichText(false);
  m_label->SetShapesRightToLeft(true);
  m_label->SetWrap(m_rules.content == ContentType::Multiline);
  m_label->SetText(m_text);
  // Asked after SetText, as shaping depends on the text. Right-to-left text is edited at its end
  // only, where CaretRect puts the caret.
  if (m_label->IsShapedRightToLeft()) m_editor.SetCaret(m_editor.Length());
}

void InputField::ShowCaret() {
  // Shown for the first half of each second, counted from the last edit or caret move: on at 0.3,
  // off at 0.7.
  const bool blinkIsOn = std::fmod(Time::UnscaledNow() - m_blinkStart, kBlinkSeconds) < kBlinkSeconds / 2;
  Show(m_focusMark, m_focused);
  Show(m_caret, m_focused && blinkIsOn);
  if (!m_label || !m_caret) return;

  Node& label = *m_label->GetNode();
  if (!m_focused) {
    label.SetAnchoredPosition({});
    return;
  }
  const Rect caret = CaretRect();
  const Rect view{0, 0, label.Size().x, label.Size().y};
  label.SetAnchoredPosition(ScrollToShow(label.AnchoredPosition(), view, m_label->Layout().Bounds(), caret));
  m_caret->SetSizeDelta(caret.Size());
  m_caret->SetAnchoredPosition(caret.Min());
}

Rect InputField::CaretRect() const {
  const TextLayout& layout = m_label->Layout();
  const float width = m_caret->Size().x;
  if (m_label->IsShapedRightToLeft()) {
    const TextLine& last = layout.lines.back();
    // The end of right-to-left text is its left side, so the caret stands just outside it.
    return {last.left - width, last.top - last.height, width, last.height};
  }
  const Rect next = layout.CharacterRect(Caret());
  return {next.x, next.y, width, next.height};
}

}  // namespace dotloom
