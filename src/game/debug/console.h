// The developer's log console: every line of the game's log, kept as it is written (from any thread) and shown in a
// scrolling panel in its kind's colour, with repeats folded, plain lines hidden or stacks shown at will.
//
// It is drawn only while the debug captions are on: then a "Console" button at the top left opens and closes it.
//
// Fields: window, list, lineTemplate, openButton, closeButton, clearButton, collapseToggle, showStackToggle,
// showErrorsToggle, tooltip (the line that tells what the control under the mouse does).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"

namespace dotloom {

class Button;
class Text;
class Toggle;

class Console : public Component {
 public:
  enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
  struct Log {
    std::string Message;
    std::string StackTrace;
    LogType Type = LogType::Log;
  };

  static constexpr int Margin = 20;
  // Above the bottom margin, room for an advert banner and as much again, in density-independent points.
  static constexpr float kBannerRoomDp = 50;
  static constexpr size_t kMaxMessage = 1000;
  static constexpr size_t kKeptMessage = 997;
  // Canvas units to one unit of the console's own sizes: its 30-high button becomes 120, which a finger can tap.
  static constexpr float kGuiScale = 4;
  static constexpr Vec2 kButtonPlace{8, 16};  // From the left, and below the top of the safe area.
  static constexpr Vec2 kButtonSize{125, 30};

  // The window's place, in screen pixels from the bottom left: the safe area less the margin on each side, and less
  // the room of an advert banner at the bottom.
  static Rect WindowRect();
  // The "Console" button's place, in screen pixels from the bottom left, for a canvas of that many pixels a unit.
  static Rect ButtonRect(float pixelsPerUnit);

  bool IsShown() const { return m_show; }
  void SetIsShown(bool shown);
  // Shown, and drawn because the debug captions are on.
  static bool IsDrawn();
  bool IsOnScreen() const { return m_show && IsDrawn(); }

  // Safe on any thread.
  void HandleLog(std::string message, std::string stackTrace, LogType type);
  std::vector<Log> Logs() const;
  void Clear();
  // The entries that the switches let through, in order.
  std::vector<Log> VisibleLogs() const;
  // Tells what the control under the mouse does; empty when there is none.
  void ShowTooltip(const std::string& text);
  static Color ColorOf(LogType type);

  bool m_collapse = false;
  bool m_showStack = false;
  bool m_showErrors = false;  // Only errors, asserts, warnings and exceptions.

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Redraw();
  // Shows the button and the window as the switches stand; the lines once the window is on screen.
  void Present(bool changed);
  // Adds the lines of the entries logged since the last drawing.
  void AppendNew();
  void AddLines(const Log& entry);
  static bool IsShown(const Log& entry, const Log* previous, bool collapse, bool onlyErrors);

  mutable std::mutex m_lock;
  std::vector<Log> m_logs;
  bool m_changed = false;
  bool m_show = false;
  size_t m_drawn = 0;  // How many entries the list has been drawn for.
  Handle<Node> m_placeholder;
  Handle<Text> m_tooltip;
  Handle<Node> m_window;
  Handle<Node> m_list;
  Template m_lineTemplate;
  Handle<Button> m_openButton, m_closeButton, m_clearButton;
  Handle<Toggle> m_collapseToggle, m_showStackToggle, m_showErrorsToggle;
};

// Dragging the console's title bar moves its window.
class ConsoleTitleBar : public Component, public PotentialDragHandler, public DragHandler {
 public:
  void Describe(Fields& fields) override;
  void OnPotentialDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;

 private:
  Handle<Node> m_window;
  std::pair<Vec2, Vec2> m_pressAnchors;  // The window's anchors when the bar was pressed.
};

// What a control of the console does, shown while the mouse is over it. Fields: tip.
class ConsoleTooltip : public Component, public PointerEnterHandler, public PointerExitHandler {
 public:
  void Describe(Fields& fields) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;

 private:
  std::string m_tip;
};

}  // namespace dotloom
