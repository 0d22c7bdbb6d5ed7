#include "game/debug/console.h"

#include "base/log.h"
#include "engine/scene/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace dotloom {

DOTLOOM_COMPONENT(Console)

namespace {

constexpr Color kStackGrey{0.5f, 0.5f, 0.5f, 1};
// On the console's dark panel.
constexpr Color kWarning{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kError{1, 0, 0, 1};
constexpr Color kPlain{1, 1, 1, 1};

Console::LogType TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return Console::LogType::Warning;
    case LogLevel::Error: return Console::LogType::Error;
    case LogLevel::Exception: return Console::LogType::Exception;
    default: return Console::LogType::Log;
  }
}

}  // namespace

void Console::Describe(Fields& fields) {
  fields("window", m_window)("list", m_list)("lineTemplate", m_lineTemplate)("closeButton", m_closeButton)(
      "clearButton", m_clearButton)("collapseToggle", m_collapseToggle)("showStackToggle", m_showStackToggle)(
      "showErrorsToggle", m_showErrorsToggle);
}

Color Console::ColorOf(LogType type) {
  switch (type) {
    case LogType::Error:
    case LogType::Exception: return kError;
    case LogType::Warning: return kWarning;
    default: return kPlain;
  }
}

void Console::OnCreate() {
  dotloom::Log::AddHook(
      this, [this](const LogEntry& entry) { HandleLog(entry.message, entry.context, TypeOf(entry.level)); });
  if (m_clearButton) m_clearButton->OnClick.Add(this, &Console::Clear);
  if (m_closeButton) m_closeButton->OnClick.Add(this, [this] { SetIsShown(false); });
  const std::pair<Handle<Toggle>, bool Console::*> toggles[] = {{m_collapseToggle, &Console::Collapse},
                                                                {m_showStackToggle, &Console::ShowStack},
                                                                {m_showErrorsToggle, &Console::ShowErrors}};
  for (const auto& [toggle, flag] : toggles) {
    if (!toggle) continue;
    toggle->OnValueChanged.Add(this, [this, flag](bool on) {
      this->*flag = on;
      Redraw();
    });
  }
  SetIsShown(false);
}

void Console::SetIsShown(bool shown) {
  m_show = shown;
  if (m_window) m_window->SetActive(shown);
  if (shown) Redraw();
}

void Console::HandleLog(std::string message, std::string stackTrace, LogType type) {
  try {
    if (message.size() > kMaxMessage) message = message.substr(0, kKeptMessage) + "...";
    const std::lock_guard lock(m_lock);
    m_logs.push_back({std::move(message), std::move(stackTrace), type});
    m_changed = true;
  } catch (...) {
    // A console that cannot keep a line must not disturb the one who logs it.
  }
}

std::vector<Console::Log> Console::Logs() const {
  const std::lock_guard lock(m_lock);
  return m_logs;
}

void Console::Clear() {
  {
    const std::lock_guard lock(m_lock);
    m_logs.clear();
    m_changed = true;
  }
  Redraw();
}

std::vector<Console::Log> Console::VisibleLogs() const {
  std::vector<Log> shown;
  const std::vector<Log> all = Logs();
  for (size_t i = 0; i < all.size(); ++i) {
    if (Collapse && i > 0 && all[i].Message == all[i - 1].Message) continue;
    if (ShowErrors && all[i].Type == LogType::Log) continue;
    shown.push_back(all[i]);
  }
  return shown;
}

void Console::OnUpdate() {
  bool changed;
  {
    const std::lock_guard lock(m_lock);
    changed = std::exchange(m_changed, false);
  }
  if (changed && m_show) Redraw();
}

void Console::Redraw() {
  if (!m_list || !m_lineTemplate) return;
  for (const Handle<Node>& child : m_list->Children()) child->Destroy();
  std::vector<Log> shown = VisibleLogs();
  if (shown.size() > kMaxShownLines) shown.erase(shown.begin(), shown.end() - kMaxShownLines);
  if (shown.empty()) {
    const Handle<Node> line = m_lineTemplate.Instantiate(m_list);
    if (const Handle<Text> text = line->GetComponent<Text>()) {
      text->SetText("Nothing has been logged yet.");
      text->SetColor(kStackGrey);
    }
  }
  for (const Log& entry : shown) {
    const bool withStack =
        !entry.StackTrace.empty() && (ShowStack || entry.Type == LogType::Error || entry.Type == LogType::Exception);
    const Handle<Node> line = m_lineTemplate.Instantiate(m_list);
    if (const Handle<Text> text = line->GetComponent<Text>()) {
      text->SetText(entry.Message);
      text->SetColor(ColorOf(entry.Type));
    }
    if (!withStack) continue;
    const Handle<Node> stack = m_lineTemplate.Instantiate(m_list);
    if (const Handle<Text> text = stack->GetComponent<Text>()) {
      text->SetText(entry.StackTrace);
      text->SetColor(kStackGrey);
    }
  }
}

}  // namespace dotloom
