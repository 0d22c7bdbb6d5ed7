/*
 * Opens the windows of the current scene, holds popups back while another is on top, shows toasts,
 * and reports the active screen once a window closes. Windows go through UIManager, which OnCreate
 * prepares with the popup parent and the canvas. A popup that has to wait is stored as an action,
 * and each ChangePopupState event gives the queue a chance to release it. The closing methods
 * differ in order and in whether the window may refuse, but all end in ReportAfterClose.
 */
#include "game/ui/window_manager.h"
#include "game/core/scene_names.h"

#include <stdexcept>

#include "engine/scene/fields.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "game/coloring/session/new_workbook.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/economy/info_header.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/windows/toasts.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/winscreen/win_window.h"

namespace dotloom {
namespace {

constexpr std::string_view kGameScreen = "gamescreen";
constexpr std::string_view kMetaScreen = "MetaDefault";

void ReportScreen(std::string_view screen, bool inGame) {
  AnalyticsManager::Instance().OpenScreen(std::string(screen), inGame, true);
  CorvaLunePluginWrapper::Instance().SetActiveScreen(std::string(screen));
}

}  // namespace

std::string WindowManager::SceneName(SceneType type) {
  switch (type) {
    case SceneType::Splash: return scenes::kStart;
    case SceneType::Menu: return scenes::kMenu;
    case SceneType::Game: return scenes::kWorkbook;
    case SceneType::Game3D: return scenes::kGame;
    case SceneType::GameMeta: return scenes::kMetaGame;
    case SceneType::Undefined: break;
  }
  return {};
}

void WindowManager::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("uiParent", m_uiParent)("popupParent", m_popupParent)("canvas", m_canvas)("mainMenu", m_mainMenu)(
      "workbook", m_workbook)("workbook3D", m_workbook3D)("infoHeader", _infoHeader);
}

void WindowManager::OnCreate() {
  // A newly created manager takes over from one that is still registered.
  Sole<WindowManager>::Register(this, IfOneLives::Replace);
  PrepareManager();
  UIManager::Instance().PopupOpened.Add(this, &WindowManager::OnPopupOpened);
  // Clearing the UI manager's lists when a scene is unloaded is the UI manager's own business, since this window
  // manager may go with that scene.
}

void WindowManager::OnDestroy() {
  // The UI manager holds a callback into this object, so it has to be removed before the object
  // goes.
  UIManager::Instance().PopupOpened.Remove(this, &WindowManager::OnPopupOpened);
  Sole<WindowManager>::Forget(this);
}

void WindowManager::PrepareManager() { UIManager::Instance().PrepareUiManager(m_popupParent, m_canvas, nullptr); }

// Requests in the queue hear this too, but do nothing while the new popup occupies the top.
void WindowManager::OnPopupOpened(UiElementType type) { ChangePopupState.Raise(true); }

// ---- The scene's windows

Handle<MainMenu> WindowManager::OpenMainMenu() {
  // The field set in the scene wins; the search by name is a fallback whose result is kept. A
  // missing menu throws, whereas the workbook methods below return null.
  if (!m_mainMenu) {
    const std::string scene = World::ActiveSceneName();
    if (!m_uiParent) throw std::runtime_error("m_uiParent is null. Active scene: " + scene);
    const Handle<Node> child = m_uiParent->Find("main_menu");
    m_mainMenu = child ? child->GetComponent<MainMenu>() : nullptr;
    if (!m_mainMenu) throw std::runtime_error("mainMenu is null. Active scene: " + scene);
  }
  UIManager::Instance().OpenWindowInternal(m_mainMenu, false, false);
  return m_mainMenu;
}

Handle<NewWorkbook> WindowManager::OpenWorkbook() {
  if (!m_workbook && m_uiParent) {
    if (const Handle<Node> child = m_uiParent->Find("workbook")) m_workbook = child->GetComponent<NewWorkbook>();
  }
  if (!m_workbook) return nullptr;
  UIManager::Instance().OpenWindowInternal(m_workbook, false, true);
  return m_workbook;
}

Handle<NewWorkbook3D> WindowManager::OpenWorkbook3D() {
  if (!m_workbook3D && m_uiParent) {
    // Both kinds of workbook use the same node name, so the component found on the node decides:
    // where it holds only the flat workbook, this method returns null.
    if (const Handle<Node> child = m_uiParent->Find("workbook")) m_workbook3D = child->GetComponent<NewWorkbook3D>();
  }
  if (!m_workbook3D) return nullptr;
  UIManager::Instance().OpenWindowInternal(m_workbook3D, false, true);
  return m_workbook3D;
}

void WindowManager::OpenAboutWindow(Handle<BaseWindow> window) {
  UIManager::Instance().OpenWindowInternal(std::move(window), false, true);
}

Handle<WinWindow> WindowManager::OpenWinWindow(std::shared_ptr<SavedWorkData> savedWorkData) {
  // Code that runs during the creation may ask IsOpenWinWindow before m_winWindow is set; the flag
  // makes the answer true in that gap.
  _startOpenWinWindow = true;
  const Handle<WinWindow> window = UIManager::Instance().CreateNewUIElement<WinWindow>(UiElementType::Win);
  _startOpenWinWindow = false;
  // The data arrives after the window has been created, so nothing that runs inside
  // CreateNewUIElement can read it from the window.
  if (window) window->tempSavedWorkData = std::move(savedWorkData);
  m_winWindow = window;
  return window;
}

Handle<Node> WindowManager::InstantiateOutsideStack(const std::string& path) const {
  if (!Template::Exists(path)) {
    Log::Error("There is no template \"" + path + "\"");
    return nullptr;
  }
  // The node is placed among the popups directly, without a call that opens it as a window in the
  // UI manager.
  return Template::Load(path).Instantiate(m_popupParent);
}

bool WindowManager::AppDataCoinsTutorialCompleted() { return AppData::CoinsTutorialCompleted.Get(); }

// ---- The popup queue

bool WindowManager::IsTopFree() const {
  const Handle<BaseWindow> top = TopWindow();
  // A win window counts as free, so popups may open over it.
  return !top || top.As<WinWindow>();
}

void WindowManager::Enqueue(Action<> open) {
  // With a free top the action runs at once and never enters the queue.
  if (IsTopFree()) {
    open();
    return;
  }
  _windowsQueue.push_back(std::move(open));
  // The running number gives each listener its own key, so one can be removed without the others.
  // The key is not bound to a popup: whichever request fires first takes the front of the queue.
  const std::string request = "queued " + std::to_string(++m_requests);
  ChangePopupState.Add(this, [this, request](bool) { ReleaseQueued(request); }, request);
}

// Each request releases one popup, the oldest, at the first change that finds the top free. The released popup is on
// top before the other requests hear of the change, so they go on waiting.
void WindowManager::ReleaseQueued(const std::string& request) {
  if (!IsTopFree() || _windowsQueue.empty()) return;
  // The listener and the queue entry both go before open() runs, because an opening popup raises
  // ChangePopupState again. Otherwise that nested call could meet a request that has already been
  // served.
  ChangePopupState.Remove(this, request);
  Action<> open = std::move(_windowsQueue.front());
  _windowsQueue.pop_front();
  open();
}

bool WindowManager::AnyPopupShownOrQueued() const {
  const Handle<BaseWindow> top = TopWindow();
  return (top && !top.As<WinWindow>()) || !_windowsQueue.empty();
}

bool WindowManager::IsOpenWinWindow() const {
  // The window may outlive its showing, so holding a handle is not enough: its node must also be
  // active in the tree.
  return _startOpenWinWindow || (m_winWindow && m_winWindow->GetNode()->IsActiveInTree());
}

// ---- Toasts

Handle<HintToast> WindowManager::ShowToast(const std::string& mess) { return ShowAnchoredToast(mess, nullptr, 0); }

Handle<HintToast> WindowManager::ShowAnchoredToast(const std::string& mess, Handle<Node> anchor, float offset) {
  // The toast has to exist in the world already. If there is none, the message is dropped and the
  // caller gets null.
  const Handle<HintToast> toast = World::FindComponent<HintToast>();
  if (toast) toast->Show(mess, std::move(anchor), offset);
  return toast;
}

Handle<HintToast> WindowManager::ShowToastBelow(const std::string& mess, Handle<Node> over, Handle<Node> page) {
  const Handle<HintToast> toast = World::FindComponent<HintToast>();
  if (toast) toast->ShowBelow(mess, std::move(over), std::move(page));
  return toast;
}

void WindowManager::ShowPolyToast(const std::string& mess) {
  if (const Handle<Node> toast = InstantiateOutsideStack("poly_toast")) {
    if (const Handle<ToastPopup> popup = toast->GetComponent<ToastPopup>()) popup->Show(mess);
  }
}

// ---- Closing

void WindowManager::CloseMe(Handle<BaseWindow> window) {
  // A window may refuse by returning false from Close; it then stays in the UI manager's list and
  // nothing is reported.
  if (!window || !window->Close()) return;
  UIManager::Instance().CloseElement(window);
  AdsWrapper::OpenedWindowsCountChangedHandler();
  ReportAfterClose(window, true);
}

void WindowManager::CloseMeWithoutUpdateBanner(Handle<BaseWindow> window, Action<> onCloseCallback) {
  if (!window) return;
  // Subscribing comes before Close, so that the callback also hears an event raised during that
  // call.
  if (onCloseCallback) window->OnClose.Add(this, std::move(onCloseCallback));
  if (!window->Close()) return;
  UIManager::Instance().CloseElement(window);
  ReportAfterClose(window, true);
}

void WindowManager::CloseMe(Handle<BaseWindow> window, WindowOpenStyle style) {
  if (!window) return;
  // Here the window leaves the UI manager's list before it closes, and it is not asked whether it
  // agrees.
  UIManager::Instance().CloseElement(window);
  window->Close(style);
  AdsWrapper::OpenedWindowsCountChangedHandler();
  ReportAfterClose(window, false);
}

void WindowManager::CloseMeFast(Handle<BaseWindow> window) {
  if (!window) return;
  UIManager::Instance().CloseElement(window);
  window->FastClose();
  AdsWrapper::OpenedWindowsCountChangedHandler();
  ReportAfterClose(window, false);
}

Handle<BaseWindow> WindowManager::TopWindowBesides(const Handle<BaseWindow>& closing) const {
  if (!m_popupParent) return nullptr;
  const std::vector<Handle<Node>> children = m_popupParent->Children();
  // Later children lie on top, so the search runs backwards. The closing window is passed over
  // because it may still be active while it animates: with A, closing B and an inactive C, the
  // result is A.
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!(*child)->IsActiveSelf()) continue;
    const Handle<BaseWindow> window = (*child)->GetComponent<BaseWindow>();
    if (window && window != closing) return window;
  }
  return nullptr;
}

void WindowManager::ReportAfterClose(const Handle<BaseWindow>& closing, bool fromAnimatedClose) {
  const bool anyOpen = UIManager::Instance().IsOpenedPopups();
  const Handle<BaseWindow> below = TopWindowBesides(closing);
  // The two kinds of close differ when the UI manager still counts a popup but no other active
  // window is found: an animated close then reports the scene's own screen, the others report
  // nothing.
  if (fromAnimatedClose) {
    if (anyOpen && below) {
      below->SendActiveScreenEvent();
    } else {
      SendPreviousActiveScreen();
    }
  } else if (!anyOpen) {
    SendPreviousActiveScreen();
  } else if (below) {
    below->SendActiveScreenEvent();
  }
}

void WindowManager::SendPreviousActiveScreen() {
  const std::string scene = World::ActiveSceneName();
  // A main menu takes precedence over the scene's name, and its current page reports itself;
  // without such a page this branch sends nothing.
  if (m_mainMenu) {
    if (const Handle<BaseWindow> page = m_mainMenu->CurrentPageWindow()) page->SendActiveScreenEvent();
  } else if (scene == SceneName(SceneType::Game3D) || scene == SceneName(SceneType::Game)) {
    ReportScreen(kGameScreen, false);
  }
  // This check stands apart from the chain above, so the meta scene is reported whether or not a
  // main menu is set.
  if (scene == SceneName(SceneType::GameMeta)) ReportScreen(kMetaScreen, false);
}

// ---- Queries

bool WindowManager::BannerEnabled() const {
  // The first window found decides alone: a popup on top that wants no banner hides it even if the
  // workbook beneath would allow one.
  if (const Handle<BaseWindow> top = TopWindow()) return top->EnableBanner();
  if (m_workbook3D) return m_workbook3D->EnableBanner();
  if (m_workbook) return m_workbook->EnableBanner();
  if (m_mainMenu) return m_mainMenu->EnableBanner();
  return false;
}

bool WindowManager::IsCurrentScene(SceneType type) { return World::ActiveSceneName() == SceneName(type); }

WindowManager::SceneType WindowManager::GetCurrentSceneType() {
  const std::string scene = World::ActiveSceneName();
  for (const SceneType type : {SceneType::Splash, SceneType::Menu, SceneType::Game, SceneType::Game3D}) {
    if (scene == SceneName(type)) return type;
  }
  // A scene whose name matches none of the four types tried above ends here.
  return SceneType::Undefined;
}

DOTLOOM_COMPONENT(WindowManager)

}  // namespace dotloom
