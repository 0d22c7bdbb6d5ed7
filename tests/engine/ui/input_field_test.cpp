/*
 * Edits a text field through the same input queue a player's taps and keys go through, and checks
 * its text, caret and notifications. The fixture builds the field from its shared template and
 * writes each notification to one list, so the tests can check their order and number. Input is
 * only queued when pushed; the frames stepped afterwards make the field act on it.
 */
#include "engine/ui/input_field.h"

#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "engine/platform/clipboard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

class InputFieldTest : public WorldTest {
 protected:
  InputFieldTest() {
    m_field->Changed.Add(&m_listener, [this](const std::string& text) { m_heard.push_back("changed " + text); });
    m_field->EditEnded.Add(&m_listener, [this](const std::string& text) { m_heard.push_back("ended " + text); });
    m_field->Submitted.Add(&m_listener, [this](const std::string& text) { m_heard.push_back("submitted " + text); });
    StepFrames();
  }

  static void Tap(Vec2 screen) {
    for (const bool down : {true, false}) {
      Input::Push(RawInput::MouseButton{RawInput::Button::Left, down, screen});
      StepFrames(2);
    }
  }
  // All strokes are queued before a single frame runs, so they must be handled in order within it,
  // even when one of them ends the edit or destroys the field.
  static void Type(std::initializer_list<std::variant<Key, const char*>> strokes) {
    for (const auto& stroke : strokes) {
      const Key* key = std::get_if<Key>(&stroke);
      Input::Push(key ? Keystroke{*key, {}} : Keystroke{Key::None, std::get<const char*>(stroke)});
    }
    StepFrames();
  }

  // The order of these members matters: the field is looked up in the canvas, and so must be
  // initialised after it.
  const Handle<Node> m_canvas =
      Build(R"(<Node><Canvas/><Include template="ui/text_field" placeholder="Name"/></Node>)");
  const Handle<InputField> m_field = m_canvas->GetComponentInChildren<InputField>();
  std::vector<std::string> m_heard;
  Object m_listener;
};

TEST_F(InputFieldTest, TakesTypingBetweenATapAndEnter) {
  Type({"lost"});
  Tap(ScreenRect(*m_field->GetNode()).Center());
  EXPECT_TRUE(Input::IsTextEntryActive());
  // "o" goes in before the "x". Delete at the end of the text removes nothing and so reports no
  // change, and the last word comes after Enter has ended the edit.
  Type({"fx", Key::Left, "o", Key::End, Key::Delete, Key::Enter, "lost"});
  EXPECT_THAT(m_heard, ElementsAre("changed fx", "changed fox", "ended fox", "submitted fox"));
  EXPECT_EQ(m_field->Label()->GetText(), "fox");
  EXPECT_FALSE(m_field->Placeholder()->IsActiveAndEnabled());
  EXPECT_FALSE(Input::IsTextEntryActive());

  // A point just inside the left edge of the "o" puts the caret before it, so Backspace removes
  // the "f".
  Tap(LocalToScreen(*m_field->Label()->GetNode(), m_field->Label()->CharacterRect(1).Min() + Vec2(1, 10)));
  Type({Key::Backspace});
  EXPECT_EQ(m_field->GetText(), "ox");
}

TEST_F(InputFieldTest, EveryWayOutEndsTheEditOnce) {
  const std::function<void()> ways[] = {
      [] { Tap({1, 1}); },
      [] { Type({Key::Back}); },
      [&] { m_field->SetEnabled(false); },
      [&] { m_field->SetInteractable(false); },
      [&] { m_field->GetNode()->Destroy(); },
  };
  // Destroying the node must stay the last way, because each round begins by using the field
  // again.
  for (const auto& leave : ways) {
    m_heard.clear();
    m_field->SetEnabled(true);
    m_field->SetInteractable(true);
    m_field->Focus();
    leave();
    EXPECT_FALSE(Input::BackPressed()) << "the window around the field must stay open";
    StepFrames();
    // The text is empty, so nothing follows the word. A second report would make the list too long
    // and fail here.
    EXPECT_THAT(m_heard, ElementsAre("ended "));
    EXPECT_FALSE(Input::IsTextEntryActive());
  }
}

TEST_F(InputFieldTest, KeepsTheCaretInViewOfALongText) {
  const auto caretIsInView = [&] {
    // Tests the caret's centre, so a caret partly cut off by the edge still counts as in view.
    return ScreenRect(*m_canvas->Find("view")).Contains(ScreenRect(*m_canvas->Find("caret")).Center());
  };
  for (const ContentType type : {ContentType::Standard, ContentType::Multiline}) {
    m_field->SetContentType(type);
    m_field->SetText(std::string(200, 'm'));
    m_field->Focus();
    StepFrames();
    EXPECT_TRUE(caretIsInView());
    Type({Key::Home});
    EXPECT_TRUE(caretIsInView());
  }
}

TEST_F(InputFieldTest, MovesBetweenLines) {
  m_field->SetContentType(ContentType::Multiline);
  m_field->Focus();
  // Up keeps the column, so "1" lands after the first "<", and Home then puts "2" at the start of
  // the second line. Enter adds a line here instead of submitting, and "<b>" counts as three plain
  // characters.
  Type({"<b>", Key::Enter, "<", Key::Up, "1", Key::Down, Key::Home, "2"});
  EXPECT_EQ(m_field->GetText(), "<1b>\n2<");
}

TEST_F(InputFieldTest, PastesWhatTheRulesAllow) {
  Clipboard::SetText("id 12345");
  m_field->SetContentType(ContentType::Integer);
  m_field->SetCharacterLimit(4);
  m_field->Focus();
  // Without control this is a bare key that carries no text, so it neither types nor pastes.
  Type({Key::V});
  EXPECT_EQ(m_field->GetText(), "");
  Input::Push(Keystroke{.key = Key::V, .control = true});
  StepFrames();
  // Characters that are not allowed are dropped before the limit is applied. Cutting "id 12345" to
  // four first would leave only "1".
  EXPECT_EQ(m_field->GetText(), "1234");
}

TEST_F(InputFieldTest, AListenerMayDestroyIt) {
  m_field->Changed.Add(m_field, [&](const std::string&) { m_field->GetNode()->DestroyNow(); });
  m_field->Focus();
  Type({"a", "b"});
  // Destroying the field still ends the edit with the text it had, and the "b" queued in the same
  // frame is lost.
  EXPECT_THAT(m_heard, ElementsAre("changed a", "ended a"));
}

}  // namespace
}  // namespace dotloom
