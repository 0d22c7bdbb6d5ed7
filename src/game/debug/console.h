// The developer's log console: every line of the game's log, kept as it is written (from any thread) and shown in a
// scrolling panel in its kind's colour, with repeats folded, plain lines hidden or stacks shown at will.
//
// Fields: window, list, lineTemplate, closeButton, clearButton, collapseToggle, showStackToggle, showErrorsToggle.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/templates.h"

namespace dotloom {

class Button;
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
  static constexpr size_t kMaxMessage = 1000;
  static constexpr size_t kKeptMessage = 997;
  static constexpr size_t kMaxShownLines = 200;

  bool IsShown() const { return m_show; }
  void SetIsShown(bool shown);

  // Safe on any thread.
  void HandleLog(std::string message, std::string stackTrace, LogType type);
  std::vector<Log> Logs() const;
  void Clear();
  // The entries that the switches let through, in order.
  std::vector<Log> VisibleLogs() const;
  static Color ColorOf(LogType type);

  bool Collapse = false;
  bool ShowStack = false;
  bool ShowErrors = false;  // Only errors, asserts, warnings and exceptions.

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Redraw();

  mutable std::mutex m_lock;
  std::vector<Log> m_logs;
  bool m_changed = false;
  bool m_show = false;
  Handle<Node> m_window;
  Handle<Node> m_list;
  Template m_lineTemplate;
  Handle<Button> m_closeButton, m_clearButton;
  Handle<Toggle> m_collapseToggle, m_showStackToggle, m_showErrorsToggle;
};

}  // namespace dotloom
