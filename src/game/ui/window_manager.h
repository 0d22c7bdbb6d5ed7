// The scene's facade over the window stack: opens the scene's own windows and the popups of the other areas by type,
// closes windows with their follow-up (banner, active screen), queues popups until the screen is free, and reports
// the popup state that other areas follow.
//
// The openers of popups that belong to other areas are templates over the popup's class, so that this header needs
// only their declarations; each caller has the class it asks for.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/sole.h"
#include "game/menu/main_menu.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {

class AbCoins2;
class BookImageInfo;
class BookWindow;
class CoinsTutorialPopup;
class CoinsWinscreenAutoPopup;
class CoinsWinscreenPopup;
class CreationWindow;
class DebugAbChanger;
class FilterWindow;
class HintToast;
class ImageInfo;
class InfoHeader;
class NewWorkbook;
class NewWorkbook3D;
class PromoBoostWindow;
class SavedWorkData;
class Splash;
class TutorialWindow;
class UnlockBonusWindow;
class UnlockingControllerWindow;
class WinWindow;

// Fields: uiParent, popupParent, canvas, mainMenu, workbook, workbook3D, infoHeader.
class WindowManager : public Component {
 public:
  enum class SceneType : int32_t { Undefined = 0, Splash = 1, Menu = 2, Game = 3, Game3D = 4, GameMeta = 5 };
  static std::string SceneName(SceneType type);

  // Null until the scene's window manager is created.
  static Handle<WindowManager> Instance() { return Sole<WindowManager>::Get(); }

  Event<int> OnOpenBook;           // With the book's id.
  Event<bool> ChangePopupState;    // True when a popup opened, false when one finished closing.
  Event<> PrepareClosePopupState;  // A popup starts to close.

  // Windows call these when a close ends and when it starts.
  void OnChangePopupState(bool res) { ChangePopupState.Raise(res); }
  void OnPrepareChangePopupState() { PrepareClosePopupState.Raise(); }

  // ---- The scene's windows
  // Throws std::runtime_error when the scene has no UI parent or no "main_menu" below it.
  Handle<MainMenu> OpenMainMenu();
  Handle<NewWorkbook> OpenWorkbook();
  Handle<NewWorkbook3D> OpenWorkbook3D();
  void OpenAboutWindow(Handle<BaseWindow> window);
  Handle<MainMenu> GetMainMenu() const { return m_mainMenu; }
  Handle<NewWorkbook> GetOpenWorkbook() const { return m_workbook; }
  Handle<NewWorkbook3D> GetOpenWorkbook3D() const { return m_workbook3D; }
  Handle<InfoHeader> GetInfoHeader() const { return _infoHeader; }
  Handle<Canvas> MainCanvas() const { return m_canvas; }
  Handle<Canvas> GetCanvas() const { return m_canvas; }

  // ---- Popups
  template <class T = CreationWindow>
  Handle<T> OpenCreationWindow() {
    return UIManager::Instance().CreateNewUIElement<T>(UiElementType::Creation);
  }
  template <class T = TutorialWindow>
  Handle<T> OpenTutorial() {
    return UIManager::Instance().CreateNewUIElement<T>(UiElementType::Tutorial2D);
  }
  template <class T = TutorialWindow>
  Handle<T> OpenTutorial3D() {
    return UIManager::Instance().CreateNewUIElement<T>(UiElementType::Tutorial3D);
  }
  template <class T = FilterWindow>
  Handle<T> OpenFilterWindow() {
    return UIManager::Instance().CreateNewUIElement<T>(UiElementType::Filer);
  }
  // Always a fresh window.
  template <class T = UnlockingControllerWindow>
  Handle<T> OpenUnlockingWindow() {
    return OpenFresh<T>(UiElementType::Unlocking);
  }
  template <class T = PromoBoostWindow>
  Handle<T> OpenPromoBoostWindow() {
    return OpenFresh<T>(UiElementType::PromoBoost);
  }
  template <class T = Splash>
  Handle<T> OpenSplashWindow() {
    return OpenFresh<T>(UiElementType::Splash, UIConfig{.AddDarkBackground = false, .HidePrevious = false});
  }
  template <class T = UnlockBonusWindow>
  Handle<T> OpenUnlockedBonusWindow() {
    return UIManager::Instance().CreateNewUIElement<T>(UiElementType::UnlockBonus);
  }
  Handle<WinWindow> OpenWinWindow(std::shared_ptr<SavedWorkData> savedWorkData);
  // Raises OnOpenBook also when no window was made.
  template <class T = BookWindow, class Book = BookImageInfo>
  Handle<T> OpenBookWindow(const std::shared_ptr<Book>& bookImage) {
    const Handle<T> window = UIManager::Instance().CreateNewUIElement<T>(UiElementType::Book);
    if (window) window->Init(bookImage);
    OnOpenBook.Raise(bookImage->BookId);
    return window;
  }
  // Only while the coin economy is on and its tutorial is not done.
  template <class T = CoinsTutorialPopup, class Ab = AbCoins2>
  bool TryOpenCoinsTutorial(Handle<T>& popup) {
    popup = nullptr;
    if (!Ab::Instance().IsOn() || AppDataCoinsTutorialCompleted()) return false;
    popup = UIManager::Instance().CreateNewUIElement<T>(UiElementType::CoinsTutorial);
    return true;
  }
  template <class Auto = CoinsWinscreenAutoPopup, class Plain = CoinsWinscreenPopup, class Ab = AbCoins2,
            class Picture = ImageInfo>
  void EnqueueAnyCoinsRewardPopup(std::shared_ptr<Picture> imageInfo, int height, Vec3 centerWorld,
                                  Action<> closeHandler) {
    if (Ab::Instance().Type() == Ab::Coins2Type::lockstartx2) {
      EnqueuePopup<Auto>(UiElementType::CoinsWinscreenAuto, [=](Handle<Auto> popup) {
        if (popup) popup->Init(imageInfo, height, centerWorld, closeHandler);
      });
    } else {
      EnqueuePopup<Plain>(UiElementType::CoinsWinscreen, [=](Handle<Plain> popup) {
        if (popup) popup->Init(imageInfo, height, closeHandler);
      });
    }
  }
  // A copy of "debug_ab_changer_window" under the popup parent, outside the window stack.
  template <class T = DebugAbChanger>
  Handle<T> OpenDebugAbChangerWindow() {
    const Handle<Node> window = InstantiateOutsideStack("debug_ab_changer_window");
    return window ? window->GetComponent<T>() : nullptr;
  }

  // ---- The popup queue
  // Opens the popup at once when no popup but the win window is on top; otherwise when the ones before it have closed.
  // `onOpen` gets what was created, null included.
  template <class T>
  void EnqueuePopup(UiElementType type, Action<Handle<T>> onOpen) {
    EnqueuePopup<T>(type, std::nullopt, std::move(onOpen));
  }
  template <class T>
  void EnqueuePopup(UiElementType type, std::optional<UIConfig> config, Action<Handle<T>> onOpen) {
    Enqueue([type, config = std::move(config), onOpen = std::move(onOpen)] {
      const Handle<T> popup = UIManager::Instance().CreateNewUIElement<T>(type, {}, config);
      if (onOpen) onOpen(popup);
    });
  }

  // ---- Toasts. Each does nothing and answers null when the scene has no active hint toast.
  Handle<HintToast> ShowToast(const std::string& mess);
  Handle<HintToast> ShowAnchoredToast(const std::string& mess, Handle<Node> anchor, float offset);
  // See HintToast::ShowBelow.
  Handle<HintToast> ShowToastBelow(const std::string& mess, Handle<Node> over, Handle<Node> page = nullptr);
  // A throw-away toast that removes itself.
  void ShowPolyToast(const std::string& mess);

  // ---- Closing, with the banner and active-screen follow-up
  void CloseMe(Handle<BaseWindow> window);
  // The callback re-evaluates the banner once the close has ended.
  void CloseMeWithoutUpdateBanner(Handle<BaseWindow> window, Action<> onCloseCallback);
  void CloseMe(Handle<BaseWindow> window, WindowOpenStyle style);
  void CloseMeFast(Handle<BaseWindow> window);
  // Reports the screen under the popups: the menu's page, the game screen, the meta game.
  void SendPreviousActiveScreen();

  // ---- Queries
  int OpenedWindowsCount() const { return UIManager::Instance().GetCountPopup(); }
  Handle<BaseWindow> TopWindow() const { return UIManager::Instance().GetTopPopup(); }
  int GetCountActiveWindows() const { return UIManager::Instance().GetCountActivePopup(); }
  Handle<BaseWindow> GetActiveWindow(int index) const { return UIManager::Instance().GetActivePopup(index); }
  bool BannerEnabled() const;
  template <class T = UnlockBonusWindow>
  bool IsBonusUnlockingOpened() const {
    return UIManager::Instance().IsPopupShown<T>();
  }
  template <class T = UnlockBonusWindow>
  bool IsUnlockBonusWindow() const {
    return UIManager::Instance().IsPopupShown<T>();
  }
  template <class T = BookWindow>
  bool IsAnyFullPopupActive() const {
    return UIManager::Instance().IsPopupShown<T>();
  }
  template <class T = UnlockingControllerWindow>
  bool IsUnlockingWindowPopup() const {
    return UIManager::Instance().IsPopupShown<T>();
  }
  template <class T = UnlockingControllerWindow>
  Handle<T> GetUnlockingPopup() const {
    return UIManager::Instance().GetUiElement<T>();
  }
  Handle<WinWindow> GetOpenWinWindow() const { return m_winWindow; }
  bool IsOpenWinWindow() const;
  bool AnyPopupShownOrQueued() const;
  bool HasQueuedPopups() const { return !_windowsQueue.empty(); }

  static bool IsCurrentScene(SceneType type);
  static bool IsSplashScene() { return IsCurrentScene(SceneType::Splash); }
  static bool IsMenuScene() { return IsCurrentScene(SceneType::Menu); }
  static bool IsGameScene() { return IsCurrentScene(SceneType::Game); }
  static bool IsGame3DScene() { return IsCurrentScene(SceneType::Game3D); }
  static bool IsMetaGame() { return IsCurrentScene(SceneType::GameMeta); }
  // The meta-game scene included, every scene without a type of its own is Undefined.
  static SceneType GetCurrentSceneType();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void PrepareManager();
  void OnPopupOpened(UiElementType type);
  template <class T>
  Handle<T> OpenFresh(UiElementType type, std::optional<UIConfig> config = std::nullopt) {
    UIManager::Instance().RemoveElement(type);
    return UIManager::Instance().CreateNewUIElement<T>(type, {}, config);
  }
  // The top is free when no popup, or only the win window, is on top.
  bool IsTopFree() const;
  void Enqueue(Action<> open);
  void ReleaseQueued(const std::string& request);
  // The topmost active window under the popup parent other than `closing`.
  Handle<BaseWindow> TopWindowBesides(const Handle<BaseWindow>& closing) const;
  void ReportAfterClose(const Handle<BaseWindow>& closing, bool fromAnimatedClose);
  Handle<Node> InstantiateOutsideStack(const std::string& path) const;
  static bool AppDataCoinsTutorialCompleted();

  Handle<Node> m_uiParent;
  Handle<Node> m_popupParent;
  Handle<Canvas> m_canvas;
  Handle<MainMenu> m_mainMenu;
  Handle<NewWorkbook> m_workbook;
  Handle<NewWorkbook3D> m_workbook3D;
  Handle<WinWindow> m_winWindow;
  Handle<InfoHeader> _infoHeader;
  std::deque<Action<>> _windowsQueue;
  bool _startOpenWinWindow = false;
  int m_requests = 0;
};

}  // namespace dotloom
