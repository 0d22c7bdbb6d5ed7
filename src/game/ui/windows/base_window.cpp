/*
 * Moves windows between their closed and opened positions, by slide, by fade or at once, and tells
 * the window manager and the event listeners how far each change has come. Open and Close stop
 * whatever is running and then choose the transition by style. A slide or a delayed opening is
 * also noted in m_cutSlide, from which OnEnable takes it up again if deactivation cut it off.
 * InitCanvas has to run before a slide, because closed positions are measured from the canvas
 * size. Close buttons go through the window manager when there is one and close the window
 * directly otherwise.
 */
#include "game/ui/windows/base_window.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "game/core/scene_names.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr float kOffscreenMargin = 50;
// However long a frame took, a slide moves no further than in this much time.
constexpr float kLongestSlideStep = 0.05f;
constexpr float kFastOpenSettle = 0.05f;

}  // namespace

void BaseWindow::Describe(Fields& fields) {
  UiContainerElement::Describe(fields);
  fields("btnClose", BtnClose)("openStyle", m_openStyle)("openedPosition", m_openedPosition)("moveTime", m_moveTime);
}

// The command is stored under the button node's name, so a later entry for the same name replaces
// it. This one goes to CloseMe directly and passes by any override of CloseButtonClick.
void BaseWindow::InitUIHandlers() {
  if (!BtnClose) return;
  Commands[BtnClose->GetNode()->Name()] = std::make_shared<SimpleActionClickCommand>(Bind(this, [this] {
    if (const Handle<WindowManager> manager = WindowManager::Instance()) {
      manager->CloseMe(this);
    } else {
      Close();
    }
  }));
}

// Replaces the entry InitUIHandlers makes under the same name, so it has to be called after it.
// The button then reaches the virtual CloseButtonClick, as a window with its own closing logic
// needs.
void BaseWindow::RouteCloseButtonToCloseButtonClick() {
  if (!BtnClose) return;
  Commands[BtnClose->GetNode()->Name()] =
      std::make_shared<SimpleActionClickCommand>(Bind(this, [this] { CloseButtonClick(); }));
}

void BaseWindow::OnEnable() {
  if (m_currentWindowState == WindowState::Opened) GetNode()->SetAnchoredPosition(m_openedPosition);
  // A slide ends with a deactivation, as every routine does, so a window hidden half-way (a page behind the settings
  // tapped at once after its tab) would otherwise stay where it stopped, and its menu wait for it for good.
  const std::optional<CutSlide> cut = std::exchange(m_cutSlide, std::nullopt);
  if (!cut) return;
  // A delayed opening does not wait again but opens now. A cut slide goes on from where it
  // stopped, without a second OnStartOpen or screen report.
  if (cut->deferred) {
    Open(cut->style);
  } else {
    StartSlide(cut->style, cut->opening);
  }
}

void BaseWindow::CloseWithoutEventRaising() { UIManager::Instance().RemoveElement(Handle<UiContainerElement>(this)); }

void BaseWindow::InitCanvas(Handle<Canvas> canvas, bool setClosePosition) {
  m_canvas = std::move(canvas);
  // Fades do not travel, so they leave the closed position as it was.
  if (m_openStyle != WindowOpenStyle::Fade && m_openStyle != WindowOpenStyle::FadeScale) {
    m_closedPosition = GetClosedPosition(m_openStyle);
  }
  if (setClosePosition) GetNode()->SetAnchoredPosition(m_closedPosition);
}

// On a canvas of 1000 by 2000 a window waits at x 1050 on the right, x -1050 on the left or y
// -2050 at the bottom. Without a canvas only the margin of 50 is left.
Vec2 BaseWindow::GetClosedPosition(WindowOpenStyle style) const {
  const Vec2 size = m_canvas ? m_canvas->GetNode()->Size() : Vec2(0, 0);
  switch (style) {
    case WindowOpenStyle::FromRight: return {size.x + kOffscreenMargin, 0};
    case WindowOpenStyle::FromBottom: return {0, -kOffscreenMargin - size.y};
    case WindowOpenStyle::FromLeft: return {-kOffscreenMargin - size.x, 0};
    default: return {0, 0};
  }
}

void BaseWindow::Open() { Open(m_openStyle); }

void BaseWindow::Open(WindowOpenStyle style) {
  // Cleared before SetActive(true), since activation can run OnEnable, which would restart the old
  // slide.
  m_cutSlide.reset();
  SendActiveScreenEvent();
  StopAllRoutines();
  OnStartOpen.Raise();
  SetActive(true);
  switch (style) {
    case WindowOpenStyle::None: OpenAtOnceNow(); break;
    case WindowOpenStyle::FromRight:
    case WindowOpenStyle::FromLeft:
    case WindowOpenStyle::FromBottom: StartSlide(style, true); break;
    case WindowOpenStyle::Fade: StartRoutine(OpenFadeRoutine()); break;
    case WindowOpenStyle::FadeScale: StartRoutine(OpenFadeScaleRoutine()); break;
  }
}

void BaseWindow::StartSlide(WindowOpenStyle style, bool opening) {
  // Noted before the routine starts, so that a deactivation at any point of the slide finds it.
  m_cutSlide = CutSlide{style, opening, false};
  const bool vertical = style == WindowOpenStyle::FromBottom;
  // A vertical slide uses the closed position stored by InitCanvas, a horizontal one works its own
  // out from the given style.
  StartRoutine(Slide(vertical ? 1 : 0, vertical ? m_closedPosition : GetClosedPosition(style), opening));
}

void BaseWindow::OpenAtOnceNow() {
  GetNode()->SetAnchoredPosition(m_openedPosition);
  OnOpen.Raise();
}

void BaseWindow::CloseAtOnceNow() {
  if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->OnPrepareChangePopupState();
  FinishClose();
}

// The work is done without suspending; co_return is what makes this a coroutine, for callers that
// need a Task.
Task<> BaseWindow::OpenAtOnce() {
  OpenAtOnceNow();
  co_return;
}

Task<> BaseWindow::CloseAtOnce() {
  CloseAtOnceNow();
  co_return;
}

// Moves along one axis at the speed that crosses from one position to the other in the move time, starting from
// wherever the window is, and lands exactly on the target.
Task<> BaseWindow::Slide(int axis, Vec2 closed, bool opening) {
  const Vec2 target = opening ? m_openedPosition : closed;
  const Vec2 source = opening ? closed : m_openedPosition;
  // Opening from x 1050 to 0 in 0.25 seconds gives a speed of -4200 per second. A frame of 0.1
  // seconds counts as 0.05, so the window moves 210 and not 420. A move time of zero gives speed
  // 0, and the window lands on the first frame.
  const float speed = m_moveTime > 0 ? (target[axis] - source[axis]) / m_moveTime : 0;
  bool first = true;
  for (;;) {
    co_await NextFrame();
    // The start of a close is announced once per slide, after its first frame.
    if (!opening && first) {
      if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->OnPrepareChangePopupState();
    }
    first = false;
    Vec2 position = GetNode()->AnchoredPosition();
    const float remaining = target[axis] - position[axis];
    const float step = speed * std::min(Time::Delta(), kLongestSlideStep);
    // The first test is true at or beyond the target and at speed 0, the second when this step
    // would reach or pass the target.
    if (remaining * speed <= 0 || std::abs(step) >= std::abs(remaining)) break;
    position[axis] += step;
    GetNode()->SetAnchoredPosition(position);
  }
  GetNode()->SetAnchoredPosition(target);
  if (opening) {
    // The slide stays noted during this extra frame, so a window deactivated in it slides again
    // and still raises OnOpen.
    co_await NextFrame();
    m_cutSlide.reset();
    OnOpen.Raise();
  } else {
    FinishClose();
  }
}

// The note is dropped first, or the next activation would resume the closing slide. Called from a
// routine, this must run through without a co_await, as deactivation ends routines.
void BaseWindow::FinishClose() {
  m_cutSlide.reset();
  SetActive(false);
  ReportClosed();
}

// The window manager hears of the close before the window's own listeners do.
void BaseWindow::ReportClosed() {
  if (const Handle<WindowManager> manager = WindowManager::Instance()) manager->OnChangePopupState(false);
  OnClose.Raise();
}

void BaseWindow::DefferedOpen(float time) {
  m_cutSlide.reset();
  SetActive(true);
  StopAllRoutines();
  GetNode()->SetAnchoredPosition(m_closedPosition);
  // Set after the activation above, so that OnEnable does not take it for a cut opening and skip
  // the delay.
  m_cutSlide = CutSlide{m_openStyle, true, true};
  StartDelayed(time, [this] { Open(m_openStyle); });
}

void BaseWindow::DefferedOpen(WindowOpenStyle style, float time) {
  m_cutSlide.reset();
  SetActive(true);
  StopAllRoutines();
  GetNode()->SetAnchoredPosition(GetClosedPosition(style));
  m_cutSlide = CutSlide{style, true, true};
  StartDelayed(time, [this, style] { Open(style); });
}

// Raises neither OnStartOpen nor OnOpen, so code that waits for those events does not hear of this
// opening.
void BaseWindow::FastOpen(bool sendAnalytics) {
  m_cutSlide.reset();
  SetActive(true);
  GetNode()->SetAnchoredPosition(m_openedPosition);
  if (sendAnalytics) SendActiveScreenEvent();
  PlaceOpenedAgainLater();
}

void BaseWindow::FastOpenContainer() {
  m_cutSlide.reset();
  SetActive(true);
  GetNode()->SetAnchoredPosition(m_openedPosition);
  PlaceOpenedAgainLater();
}

// Layouts that settle in the first frames can move a window; this puts it back.
void BaseWindow::PlaceOpenedAgainLater() {
  StartDelayed(kFastOpenSettle, [this] {
    SetActive(true);
    GetNode()->SetAnchoredPosition(m_openedPosition);
  });
}

bool BaseWindow::Close() {
  StopAllRoutines();
  OnStartClose.Raise();
  StartClose(m_openStyle);
  return true;
}

bool BaseWindow::Close(WindowOpenStyle style) {
  StopAllRoutines();
  OnStartClose.Raise();
  StartClose(style);
  // Raised when the closing starts, so for slides and fades it comes before OnClose. With style
  // None the window has already closed by then. The overload without a style does not raise it.
  OnClosePopup.Raise();
  return true;
}

void BaseWindow::StartClose(WindowOpenStyle style) {
  // A fade leaves no note of its own, so an opening slide cut off by this close must not stay
  // behind for OnEnable.
  m_cutSlide.reset();
  switch (style) {
    case WindowOpenStyle::None: CloseAtOnceNow(); break;
    case WindowOpenStyle::FromRight:
    case WindowOpenStyle::FromLeft:
    case WindowOpenStyle::FromBottom: StartSlide(style, false); break;
    case WindowOpenStyle::Fade: StartRoutine(CloseFadeRoutine()); break;
    case WindowOpenStyle::FadeScale: StartRoutine(CloseFadeScaleRoutine()); break;
  }
}

// Names the style explicitly to reach the overload that also raises OnClosePopup.
void BaseWindow::SimpleClose() { Close(m_openStyle); }

// Gives the events of an animated close in the same order within one call, and leaves the window
// parked at its closed position.
void BaseWindow::FastClose() {
  m_cutSlide.reset();
  OnStartClose.Raise();
  const Handle<WindowManager> manager = WindowManager::Instance();
  if (manager) manager->OnPrepareChangePopupState();
  SetActive(false);
  GetNode()->SetAnchoredPosition(m_closedPosition);
  if (manager) manager->OnChangePopupState(false);
  OnClose.Raise();
}

// Goes through the virtual CloseButtonClick, so a window that overrides it handles the back button
// the same way.
void BaseWindow::BackButtonClick() { CloseButtonClick(); }

void BaseWindow::BackButtonClickFadeIn(bool isNeedFadeIn) { CloseButtonClick(); }

void BaseWindow::CloseButtonClick() {
  if (const Handle<WindowManager> manager = WindowManager::Instance()) {
    manager->CloseMe(this);
  } else {
    Close();
  }
}

void BaseWindow::CloseFastButtonClick() {
  if (const Handle<WindowManager> manager = WindowManager::Instance()) {
    manager->CloseMeFast(this);
  } else {
    FastClose();
  }
}

// A window with an empty name is not reported as a screen at all.
void BaseWindow::SendActiveScreenEvent() {
  const std::string name = WindowName();
  if (name.empty()) return;
  SendScreenOpened();
  CorvaLunePluginWrapper::Instance().SetActiveScreen(name);
}

void BaseWindow::SendScreenOpened() {
  const Handle<Scene> scene = GetNode()->GetScene();
  const bool inGame = scene && scenes::IsColoring(scene->Name());
  AnalyticsManager::Instance().OpenScreen(WindowName(), inGame, true);
  if (IsMenuPageView()) AnalyticsManager::Instance().LastInfo.LastMenuPage = WindowName();
}

// Hides the window without deactivating it, so its routines go on and OnEnable is not run.
// Raycasts are switched off with the alpha, or the invisible window would still catch taps. The
// canvas group is added on first use.
void BaseWindow::ShowFrame(bool shown) {
  Handle<CanvasGroup> group = GetNode()->GetComponent<CanvasGroup>();
  if (!group) group = GetNode()->AddComponent<CanvasGroup>();
  group->SetAlpha(shown ? 1 : 0);
  group->SetBlocksRaycasts(shown);
  group->SetInteractable(shown);
}

}  // namespace dotloom
