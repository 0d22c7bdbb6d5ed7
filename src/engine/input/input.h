// The state of fingers, mouse and keys in this frame. Positions are screen pixels from the bottom left.
//
// The left button is one touch, and the right button two that move together. A touch is seen for at least two frames,
// however short it was: once as Began and once as Ended or Canceled.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/math.h"

namespace dotloom {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // The lowest number that was free when it began.
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
  Vec2 delta;
  bool canClick = true;  // False for the pair that stands for the right button.

  bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

enum class Key { None, Back, Enter, Tab, Backspace, Delete, Left, Right, Up, Down, Home, End, A, B, C, V, X, F1 };

// A key that went down or repeated, or (with Key::None) some typed text.
struct Keystroke {
  Key key = Key::None;
  std::string text;
  bool shift = false;
  bool control = false;
  bool repeat = false;
};

// What the window, or a program that plays the game, reports.
namespace RawInput {

enum class Step { Down, Move, Up };
enum class Button { Left, Right };

struct Finger {
  int64_t id = 0;
  Step step = Step::Move;
  Vec2 position;
};
struct MouseButton {
  Button button = Button::Left;
  bool down = false;
  Vec2 position;
};
struct MouseMove {
  Vec2 position;
};
struct Wheel {
  Vec2 notches;
};
// Ends every touch without a click, as when the window is hidden.
struct CancelTouches {};

using Any = std::variant<Finger, MouseButton, MouseMove, Wheel, CancelTouches, Keystroke>;

}  // namespace RawInput

namespace Input {

// The oldest first. Those that end in this frame are still among them.
const std::vector<Touch>& Touches();
inline int TouchCount() { return static_cast<int>(Touches().size()); }

// The primary pointer: the oldest touch, or else wherever the mouse or a finger last was.
Vec2 PointerPosition();
bool PointerWentDown();  // A touch began while there was no other.
bool PointerIsDown();
bool MouseIsHovering();  // The mouse was the last to be used, and no button is held.

Vec2 WheelDelta();  // 1 for each notch; y is positive away from the user.

const std::vector<Keystroke>& Keystrokes();  // In the order typed.
bool KeyWentDown(Key key);                   // Repeats do not count.
inline bool BackPressed() { return KeyWentDown(Key::Back); }
// Hides a key from those who ask later in this frame.
void ConsumeKey(Key key);

// While off, every touch that begins while another is held is ignored to its end, so at most one touch is seen: a
// screen that takes one finger cannot be confused by a second. On at the start.
void SetMultiTouchEnabled(bool enabled);
bool IsMultiTouchEnabled();

// A text field switches this on while it is edited, which lets the desktop offer its input method.
void SetTextEntry(bool active);
bool IsTextEntryActive();

// Takes effect in the next frame.
void Push(RawInput::Any event);

// For the event system, which runs them as a frame begins and when the world is reset.
void BeginFrame();
void Reset();

}  // namespace Input
}  // namespace dotloom
