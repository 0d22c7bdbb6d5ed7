// The base of every screen and popup: how it opens and closes (six styles, animated or at once), its close button and
// back key, its open and close events, and the screen it reports as active.
#pragma once

#include <optional>
#include <string>

#include "engine/tasks/task.h"
#include "game/ui/windows/ui_container_element.h"

namespace dotloom {

class Button;
class Canvas;

enum class WindowOpenStyle : int32_t { None = 0, FromRight = 1, FromBottom = 2, FromLeft = 3, Fade = 4, FadeScale = 5 };
DOTLOOM_ENUM_NAMES(WindowOpenStyle, None, FromRight, FromBottom, FromLeft, Fade, FadeScale)

// What the UI manager and the window manager open and close.
class IBaseWindow {
 public:
  virtual ~IBaseWindow() = default;

  Event<> OnStartOpen;   // An animated open starts; the immediate and deferred variants leave it to the later open.
  Event<> OnOpen;        // An open has finished.
  Event<> OnStartClose;  // A close starts.
  Event<> OnClose;       // A close has finished and the window is inactive.

  virtual bool IsActiveAndEnabled() const = 0;
  virtual void InitCanvas(Handle<Canvas> canvas, bool setClosePosition) = 0;
  virtual void Open() = 0;
  virtual void Open(WindowOpenStyle style) = 0;
  virtual void DefferedOpen(float time) = 0;
  virtual void DefferedOpen(WindowOpenStyle style, float time) = 0;
  virtual void FastOpen(bool sendAnalytics) = 0;
  virtual bool Close() = 0;
  virtual bool Close(WindowOpenStyle style) = 0;
  virtual void FastClose() = 0;
  virtual void SendActiveScreenEvent() = 0;
};

// Fields: btnClose, openStyle, openedPosition, moveTime.
class BaseWindow : public UiContainerElement, public IBaseWindow {
 public:
  enum class WindowState : int32_t { Opened = 0, Closed = 1 };

  Handle<Button> BtnClose;
  Event<> OnClosePopup;               // At the end of Close(style).
  Handle<UiContainerElement> Parent;  // Kept for the window's own use.

  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }

  virtual void CloseWithoutEventRaising();
  virtual void DebugInit(int param) {}
  // Whether the banner advert may show while this window is on top.
  virtual bool EnableBanner() const { return false; }
  // The screen's name for analytics and the SDK; empty reports nothing.
  virtual std::string WindowName() const = 0;
  virtual std::string GetWindowName() const { return WindowName(); }

  Handle<Node> RectTransform() const { return GetNode(); }
  WindowOpenStyle OpenStyle() const { return m_openStyle; }
  Vec2 ClosedPosition() const { return m_closedPosition; }

  void InitCanvas(Handle<Canvas> canvas, bool setClosePosition) override;
  // Where the window waits, closed, for a style; (0, 0) for the styles that do not slide.
  Vec2 GetClosedPosition(WindowOpenStyle style) const;

  void Open() override;
  void Open(WindowOpenStyle style) override;
  void DefferedOpen(float time) override;
  void DefferedOpen(WindowOpenStyle style, float time) override;
  void FastOpen(bool sendAnalytics) override;
  void FastOpenContainer();
  // Both always answer true.
  bool Close() override;
  bool Close(WindowOpenStyle style) override;
  void SimpleClose();
  void FastClose() override;

  virtual void BackButtonClick();
  virtual void BackButtonClickFadeIn(bool isNeedFadeIn);
  virtual void CloseButtonClick();
  virtual void CloseFastButtonClick();
  void SendActiveScreenEvent() override;
  virtual void SendScreenOpened();

  void Describe(Fields& fields) override;

 protected:
  void InitUIHandlers() override;
  void FillUIElementsInfo() override {}
  // For a window whose close button runs the window's own close steps (its report, its sound, its caller's answer):
  // the close button's command calls CloseButtonClick in place of the plain close. Call it after InitUIHandlers.
  void RouteCloseButtonToCloseButtonClick();
  void OnEnable() override;
  // For a window that stands in its scene before it is opened: neither seen nor touched until it shows its frame.
  void ShowFrame(bool shown);

  // Each runs on the window, a step a frame; popups give them their animations. In the base they open or close at
  // once, as the None style does, so that a window without animations never stays on screen after its close.
  virtual Task<> OpenFadeRoutine() { return OpenAtOnce(); }
  virtual Task<> CloseFadeRoutine() { return CloseAtOnce(); }
  virtual Task<> OpenFadeScaleRoutine() { return OpenAtOnce(); }
  virtual Task<> CloseFadeScaleRoutine() { return CloseAtOnce(); }

  // Menu page views and their containers record their name as the analytics context's last menu page.
  virtual bool IsMenuPageView() const { return false; }

  // What every close does when it ends: deactivate, then ReportClosed.
  void FinishClose();
  // Reports the popup state as closed, then raises OnClose.
  void ReportClosed();

  WindowOpenStyle m_openStyle = WindowOpenStyle::FromBottom;
  Handle<Canvas> m_canvas;
  Vec2 m_openedPosition{0, 0};
  Vec2 m_closedPosition{0, 0};
  float m_moveTime = 0.1f;
  WindowState m_currentWindowState = WindowState::Closed;

 private:
  // A slide under way, or an open still waiting for its delay: what a deactivation would cut short.
  struct CutSlide {
    WindowOpenStyle style;
    bool opening;
    bool deferred;
  };

  // What the None style does.
  void OpenAtOnceNow();
  void CloseAtOnceNow();
  Task<> OpenAtOnce();
  Task<> CloseAtOnce();
  Task<> Slide(int axis, Vec2 closed, bool opening);
  void StartSlide(WindowOpenStyle style, bool opening);
  void StartClose(WindowOpenStyle style);
  void PlaceOpenedAgainLater();

  std::optional<CutSlide> m_cutSlide;
};

}  // namespace dotloom
