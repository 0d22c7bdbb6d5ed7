// A page window of the main menu that holds sub pages of its own: it opens the sub page of a requested menu page,
// slides between its sub pages in the page order, and stands towards the menu for its current sub page.
#pragma once

#include <vector>

#include "game/menu/main_menu.h"
#include "game/menu/main_menu_sub_window.h"
#include "game/sdk/ads_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

// Opens the book window again for the book picture that the player left in the colouring scene, while books show as
// books and the catalogue still has that book.
void ReopenLastBookWindow();

// How a sub page opens: isShowAds asks for the tab's interstitial, isForceOpenWindow slides it in even over itself,
// sendAnalytics reports the open when the page is already the current one.
struct PageOpening {
  bool isShowAds = false;
  bool isForceOpenWindow = false;
  bool sendAnalytics = false;
};

class PageViewContainerBase : public BaseWindow {
 public:
  virtual void CloseCurrentSubWindow() {}
  // Shows the sub page that this window is, at once; for the developer hook, which knows no sub page type.
  virtual void OpenSubWindowFast(BaseWindow* window) {}

 protected:
  bool IsMenuPageView() const override { return true; }
};

// T is the interface of the sub pages; each is also a window (T::Window()).
template <class T>
class PageViewContainer : public PageViewContainerBase, public IMainMenuSubWindow {
 public:
  void CloseCurrentSubWindow() override {
    for (const Handle<T>& view : SubViews()) view->Window().FastClose();
  }
  bool Inited() const override {
    if (!Component::IsActiveAndEnabled()) return false;
    return std::ranges::any_of(
        SubViews(), [](const Handle<T>& view) { return view->Window().IsActiveAndEnabled() && view->Inited(); });
  }
  MainMenuPage GetMenuPage() const override {
    return m_currentWindow ? m_currentWindow->GetMenuPage() : MainMenuPage::None;
  }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override {
    return m_currentWindow ? m_currentWindow->GetOpenStyle(previous) : WindowOpenStyle::FromRight;
  }
  std::string WindowName() const override {
    auto* window = m_currentWindow ? dynamic_cast<BaseWindow*>(m_currentWindow.Get()) : nullptr;
    return window ? window->WindowName() : std::string();
  }
  // The sub page that stays in place when the canvas is set up, and the list of them all, as FillSubViews set them.
  Handle<T> MainSubView() const { return m_mainSubView; }
  const std::vector<Handle<T>>& SubViews() const { return _subViews; }

  void InitCanvas(Handle<Canvas> canvas, bool) override {
    BaseWindow::InitCanvas(canvas, false);
    const Handle<T> main = MainSubView();
    if (main) main->Window().InitCanvas(canvas, false);
    for (const Handle<T>& view : SubViews()) {
      if (!main || view->GetMenuPage() != main->GetMenuPage()) view->Window().InitCanvas(canvas, true);
    }
  }

  virtual void Init(MainMenuPage page) {
    const Handle<T> found = Find(page);
    if (!found) {
      GetNode()->SetActive(false);
      return;
    }
    GetNode()->SetActive(true);
    if (const Handle<T> main = MainSubView(); main && main->GetMenuPage() != page) main->Window().FastClose();
    FastOpenContainer();
    found->Window().FastOpen(true);
    ReopenLastBookWindow();
    m_currentWindow = found;
    OnViewStartOpenHandler();
  }

  virtual void OpenWindow(Handle<T> window, const PageOpening& opening) {
    if (!window) return;
    MainMenu::SetMenuPage(m_mainMenu, window->GetMenuPage());
    if (opening.isShowAds) RequestTabInterstitial();
    if (!m_currentWindow || m_currentWindow->GetMenuPage() != window->GetMenuPage() || opening.isForceOpenWindow) {
      if (m_mainMenu) m_mainMenu->SetButtonsBlocked(true);
      WindowOpenStyle incoming = WindowOpenStyle::FromRight;
      if (m_currentWindow) {
        const WindowOpenStyle outgoing = m_currentWindow->GetOpenStyle(window->GetMenuPage());
        incoming = window->GetOpenStyle(m_currentWindow->GetMenuPage());
        if (const Handle<WindowManager> windows = WindowManager::Instance()) {
          windows->CloseMe(AsWindow(m_currentWindow), outgoing);
        } else {
          m_currentWindow->Window().FastClose();
        }
      }
      window->Window().DefferedOpen(incoming, kOpenDelaySeconds);
    } else {
      window->Window().FastOpen(opening.sendAnalytics);
    }
    m_currentWindow = window;
    PlayClick();
  }

  virtual void OpenWindowFast(Handle<T> window) {
    if (!window) return;
    MainMenu::SetMenuPage(m_mainMenu, window->GetMenuPage());
    if (m_currentWindow && m_currentWindow->GetMenuPage() == window->GetMenuPage()) {
      m_currentWindow->Window().FastOpen(true);
    } else {
      if (m_currentWindow) m_currentWindow->Window().FastClose();
      window->Window().FastOpen(true);
    }
    m_currentWindow = window;
    PlayClick();
  }

  void OpenSubWindowFast(BaseWindow* window) override {
    for (const Handle<T>& view : SubViews()) {
      if (dynamic_cast<BaseWindow*>(view.Get()) == window) return OpenWindowFast(view);
    }
  }

  virtual void OnViewStartOpenHandler() {
    if (m_mainMenu) m_mainMenu->SetButtonsBlocked(false);
    if (m_currentWindow) MainMenu::SetMenuPage(m_mainMenu, m_currentWindow->GetMenuPage());
  }

  void Describe(Fields& fields) override {
    BaseWindow::Describe(fields);
    fields("mainMenu", m_mainMenu);
  }

 protected:
  static constexpr float kOpenDelaySeconds = 0.1f;

  // The derived page lists its sub pages, before the container subscribes to them.
  virtual void FillSubViews() = 0;

  void OnCreate() override {
    BaseWindow::OnCreate();
    FillSubViews();
    for (const Handle<T>& view : SubViews()) view->Window().OnStartOpen.Add(this, [this] { OnViewStartOpenHandler(); });
  }
  void OnDestroy() override {
    for (const Handle<T>& view : SubViews()) view->Window().OnStartOpen.RemoveAll(this);
    BaseWindow::OnDestroy();
  }
  Handle<T> Find(MainMenuPage page) const {
    for (const Handle<T>& view : SubViews()) {
      if (view->GetMenuPage() == page) return view;
    }
    return nullptr;
  }
  static Handle<BaseWindow> AsWindow(const Handle<T>& view) {
    auto* window = dynamic_cast<BaseWindow*>(view.Get());
    return window ? Handle<BaseWindow>(window) : nullptr;
  }
  // The advert rules decide whether one shows.
  static void RequestTabInterstitial() { AdsWrapper::Instance().ShowInter(InterstitialPlacementType::TabChange, true); }
  static void PlayClick() {
    if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
  }

  Handle<MainMenu> m_mainMenu;
  Handle<T> m_currentWindow;
  std::vector<Handle<T>> _subViews;
  Handle<T> m_mainSubView;
};

}  // namespace dotloom
