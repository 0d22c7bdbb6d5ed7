/*
 * Keeps the game's log and draws it as rows of text in a window. Lines arrive through HandleLog
 * and are stored with a changed flag under m_lock; OnUpdate takes that flag and Present settles
 * what is on screen. AppendNew builds rows for the entries past m_drawn, while Redraw empties the
 * list and starts again after a switch is changed or the log is cleared. The title bar moves the
 * window by its anchors, and tooltips pass their text to the Console above them in the node tree.
 */
#include "game/debug/console.h"

#include "base/log.h"
#include "base/utf8.h"
#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/debug/debug_controller.h"
#include "game/sdk/banner_space.h"
#include "game/services/screen_tool_wrapper.h"

namespace dotloom {

DOTLOOM_COMPONENT(Console)
DOTLOOM_COMPONENT(ConsoleTitleBar)
DOTLOOM_COMPONENT(ConsoleTooltip)

namespace {

constexpr Color kStackGrey{0.5f, 0.5f, 0.5f, 1};
// On the console's dark panel.
constexpr Color kWarning{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kError{1, 0, 0, 1};
constexpr Color kPlain{1, 1, 1, 1};
constexpr char kNothingLogged[] = "Nothing has been logged yet.";

// A node anchored to this rectangle of the screen, with nothing added around it.
void PlaceOnScreen(Node& node, Rect rect) {
  const Rect screen = Screen::Bounds();
  // The sizes are divisors below, so a screen without one leaves the node where it was. On a
  // screen 1000 pixels wide an edge at 250 becomes the anchor 0.25.
  if (screen.width <= 0 || screen.height <= 0) return;
  node.SetAnchors(rect.Min() / screen.Size(), rect.Max() / screen.Size());
  node.SetOffsets(Vec2(0), Vec2(0));
}

// No level maps to Assert, and a level not named here becomes Log, the kind that the errors switch
// hides.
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
  fields("window", m_window)("list", m_list)("lineTemplate", m_lineTemplate)("openButton", m_openButton)(
      "closeButton", m_closeButton)("clearButton", m_clearButton)("collapseToggle", m_collapseToggle)(
      "showStackToggle", m_showStackToggle)("showErrorsToggle", m_showErrorsToggle)("tooltip", m_tooltip);
}

Rect Console::WindowRect() {
  const Rect safe = Screen::SafeArea();
  // Points become pixels through the density: a 50-point banner at density 2 needs (50 + 50) * 2 =
  // 200 pixels.
  const float banner =
      (AdaptiveBannerHelper::GetDPHeightForAdaptiveBanner() + kBannerRoomDp) * ScreenToolWrapper::Density();
  const Vec2 min(safe.x + Margin, safe.y + Margin + banner);
  const Vec2 max = safe.Max() - Vec2(Margin);
  // On a screen too small for the margins this gives an empty rectangle, not one of negative size.
  return Rect::FromCorners(min, glm::max(min, max));
}

Rect Console::ButtonRect(float pixelsPerUnit) {
  // At one pixel a unit the scale is 4 and the button 500 by 120. On a screen 2000 high whose safe
  // area reaches the top, its bottom edge is at 2000 - 64 - 120 = 1816.
  const float scale = kGuiScale * pixelsPerUnit;
  const float safeTop = static_cast<float>(Screen::Height()) - Screen::SafeArea().Max().y;
  const Vec2 size = kButtonSize * scale;
  const float top = safeTop + kButtonPlace.y * scale;
  return {kButtonPlace.x * scale, static_cast<float>(Screen::Height()) - top - size.y, size.x, size.y};
}

bool Console::IsDrawn() { return DebugController::Instance()->EnableDebugTexts; }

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
  if (m_openButton) m_openButton->OnClick.Add(this, [this] { SetIsShown(!m_show); });
  if (m_clearButton) m_clearButton->OnClick.Add(this, &Console::Clear);
  if (m_closeButton) m_closeButton->OnClick.Add(this, [this] { SetIsShown(false); });
  const std::pair<Handle<Toggle>, bool Console::*> toggles[] = {{m_collapseToggle, &Console::m_collapse},
                                                                {m_showStackToggle, &Console::m_showStack},
                                                                {m_showErrorsToggle, &Console::m_showErrors}};
  for (const auto& [toggle, flag] : toggles) {
    if (!toggle) continue;
    // Rows already drawn were chosen by the old switches, so a change rebuilds the whole list.
    toggle->OnValueChanged.Add(this, [this, flag](bool on) {
      this->*flag = on;
      Redraw();
    });
  }
  // The window is placed only here, so it stays where it was dragged when closed and reopened;
  // Present places the button again whenever it is drawn.
  if (m_window) PlaceOnScreen(*m_window, WindowRect());
  ShowTooltip({});
  if (m_window) m_window->SetActive(false);
  SetIsShown(false);
}

void Console::ShowTooltip(const std::string& text) {
  if (!m_tooltip) return;
  m_tooltip->SetText(text);
  m_tooltip->GetNode()->SetActive(!text.empty());
}

void Console::SetIsShown(bool shown) {
  m_show = shown;
  Present(false);
}

void Console::Present(bool changed) {
  const bool drawn = IsDrawn();
  if (m_openButton) {
    const Handle<Node> button = m_openButton->GetNode();
    button->SetActive(drawn);
    const Handle<Canvas> canvas = GetNode()->GetComponentInParents<Canvas>();
    if (drawn) PlaceOnScreen(*button, ButtonRect(canvas ? canvas->ScaleFactor() : 1));
  }
  // Setting EnableDebugTexts tells no one, so OnUpdate has this compared with the node's state
  // each frame. m_show is kept while the captions are off, and the window returns with them.
  const bool onScreen = m_show && drawn;
  if (m_window && m_window->IsActiveSelf() != onScreen) {
    m_window->SetActive(onScreen);
    // Entries logged while the window was hidden have already used up their changed flag, so
    // opening draws from the start.
    if (onScreen) Redraw();
  } else if (changed && onScreen) {
    AppendNew();
  }
}

void Console::HandleLog(std::string message, std::string stackTrace, LogType type) {
  // Bytes are never fewer than characters, so they make a cheap first test: 600 two-byte letters
  // are 1200 bytes, go on to the count and are kept whole.
  try {
    // Counted in characters, so that a cut never splits one.
    if (message.size() > kMaxMessage && Utf8::Length(message) > kMaxMessage) {
      message = Utf8::Substring(message, 0, kKeptMessage) + "...";
    }
    // Code holding this lock must not log: a hook called on the same thread would lock a mutex
    // that is not recursive.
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
  // The lock is released first, because AppendNew takes it again.
  Redraw();
}

// Folded when it repeats the entry before it, hidden when only errors are wanted and it is a plain line; warnings,
// asserts and exceptions count as errors.
bool Console::IsShown(const Log& entry, const Log* previous, bool collapse, bool onlyErrors) {
  // Only the message is compared, with its neighbour in the log: A, A, B, A folds to A, B, A.
  if (collapse && previous && entry.Message == previous->Message) return false;
  return !(onlyErrors && entry.Type == LogType::Log);
}

std::vector<Console::Log> Console::VisibleLogs() const {
  std::vector<Log> shown;
  const std::vector<Log> all = Logs();
  for (size_t i = 0; i < all.size(); ++i) {
    if (IsShown(all[i], i > 0 ? &all[i - 1] : nullptr, m_collapse, m_showErrors)) shown.push_back(all[i]);
  }
  return shown;
}

void Console::OnUpdate() {
  bool changed;
  {
    const std::lock_guard lock(m_lock);
    // Cleared before drawing, so an entry logged during the drawing raises the flag again for the
    // next frame.
    changed = std::exchange(m_changed, false);
  }
  Present(changed);
}

void Console::Redraw() {
  if (!m_list || !m_lineTemplate) return;
  for (const Handle<Node>& child : m_list->Children()) child->Destroy();
  m_placeholder = nullptr;
  m_drawn = 0;
  AppendNew();
}

// Every entry has its lines, however long the log: only those logged since the last drawing are added.
void Console::AppendNew() {
  if (!m_list || !m_lineTemplate) return;
  std::vector<Log> fresh;
  std::optional<Log> previous;
  {
    const std::lock_guard lock(m_lock);
    if (m_drawn > m_logs.size()) m_drawn = 0;
    // The last entry already handled is the neighbour of the first fresh one, so folding carries
    // on across calls.
    if (m_drawn > 0) previous = m_logs[m_drawn - 1];
    fresh.assign(m_logs.begin() + static_cast<std::ptrdiff_t>(m_drawn), m_logs.end());
    // Counted under the same lock as the copy, so no entry is missed or drawn twice; the rows are
    // built after it, without holding up threads that log.
    m_drawn = m_logs.size();
  }
  bool added = false;
  for (const Log& entry : fresh) {
    if (IsShown(entry, previous ? &*previous : nullptr, m_collapse, m_showErrors)) {
      AddLines(entry);
      added = true;
    }
    previous = entry;
  }
  if (added && m_placeholder) {
    m_placeholder->SetActive(false);
    m_placeholder->Destroy();
    m_placeholder = nullptr;
  }
  // The placeholder is itself a child of the list, so later calls do not add a second one.
  if (m_list->Children().empty()) {
    m_placeholder = m_lineTemplate.Instantiate(m_list);
    if (const Handle<Text> text = m_placeholder->GetComponent<Text>()) {
      text->SetText(kNothingLogged);
      text->SetColor(kStackGrey);
    }
  }
}

void Console::AddLines(const Log& entry) {
  // Errors and exceptions show their stack whatever the switch says; other kinds need m_showStack.
  const bool withStack =
      !entry.StackTrace.empty() && (m_showStack || entry.Type == LogType::Error || entry.Type == LogType::Exception);
  const Handle<Node> line = m_lineTemplate.Instantiate(m_list);
  if (const Handle<Text> text = line->GetComponent<Text>()) {
    text->SetText(entry.Message);
    text->SetColor(ColorOf(entry.Type));
  }
  if (!withStack) return;
  const Handle<Node> stack = m_lineTemplate.Instantiate(m_list);
  if (const Handle<Text> text = stack->GetComponent<Text>()) {
    text->SetText(entry.StackTrace);
    text->SetColor(kStackGrey);
  }
}

void ConsoleTitleBar::Describe(Fields& fields) { fields("window", m_window); }

void ConsoleTitleBar::OnPotentialDrag(PointerEvent&) {
  // OnDrag adds the whole distance from the press each time, so it must start from these anchors;
  // starting from the current ones would count earlier movement twice.
  if (m_window) m_pressAnchors = {m_window->AnchorMin(), m_window->AnchorMax()};
}

// The window keeps its size and follows the pointer from where it was pressed, its anchors moving by the share of the
// screen dragged.
void ConsoleTitleBar::OnDrag(PointerEvent& event) {
  const Rect screen = Screen::Bounds();
  if (!m_window || screen.width <= 0 || screen.height <= 0) return;
  const Vec2 shift = (event.position - event.pressPosition) / screen.Size();
  m_window->SetAnchors(m_pressAnchors.first + shift, m_pressAnchors.second + shift);
}

void ConsoleTooltip::Describe(Fields& fields) { fields("tip", m_tip); }

void ConsoleTooltip::OnPointerEnter(PointerEvent&) {
  if (const Handle<Console> console = GetNode()->GetComponentInParents<Console>()) console->ShowTooltip(m_tip);
}

void ConsoleTooltip::OnPointerExit(PointerEvent&) {
  if (const Handle<Console> console = GetNode()->GetComponentInParents<Console>()) console->ShowTooltip({});
}

}  // namespace dotloom
