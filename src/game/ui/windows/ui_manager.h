// The window stack: creates windows and popups by window type from their templates, keeps the list of open ones,
// opens them, answers which is on top, and closes or removes them again.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/scene/sole.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

// The options of one open request.
struct UIConfig {
  bool Fast = false;               // Open at once instead of animated.
  bool ChangePopupState = true;    // Raise PopupOpened after opening.
  bool AddDarkBackground = false;  // Make the shared dark backdrop when there is none.
  bool HidePrevious = false;       // Hide the newest element before the new one opens.
  Handle<Node> Parent;             // In place of the popup parent.
};

class UIManager : public Object {
 public:
  static UIManager& Instance();
  // Forgets the elements and the parents of the world that was.
  void OnWorldReset();
  static const UIConfig defaultConfig;

  Event<UiElementType> PopupOpened;
  Event<UiElementType> PopupClosed;

  // ---- Preparation
  void PrepareUiManager(Handle<Node> popupParent, Handle<Canvas> canvas,
                        Handle<UiContainerElement> rootWindow = nullptr);
  bool CheckInitilized() const { return static_cast<bool>(m_popupParent); }
  Handle<Node> PopupParent() const { return m_popupParent; }
  Handle<Canvas> MainCanvas() const { return m_canvas; }
  // Forgets every element and type; destroys nothing.
  void ClearUIElementCollection();

  // ---- Creation. A request that creates nothing answers null and opens nothing.
  template <class T>
  Handle<T> CreateNewUIElement(UiElementType type, Action<> beforeOpen = {},
                               const std::optional<UIConfig>& config = std::nullopt) {
    return CreateElement(type, std::move(beforeOpen), config.value_or(defaultConfig)).template As<T>();
  }
  // The same with a node the caller made, which is moved under the parent first.
  template <class T>
  Handle<T> AddNewUIElement(UiElementType type, Handle<Node> element, Action<> beforeOpen = {}, Action<> afterOpen = {},
                            const std::optional<UIConfig>& config = std::nullopt) {
    return AddElement(type, std::move(element), std::move(beforeOpen), std::move(afterOpen),
                      config.value_or(defaultConfig))
        .template As<T>();
  }
  // The live node of the type, activated, or a new copy of its template under the parent. Null without a template.
  Handle<Node> InstantiateUiElement(UiElementType type, Handle<Node> parent);
  // Brings the window to the front at its closed position and opens it. Throws std::invalid_argument without one.
  void OpenWindowInternal(Handle<BaseWindow> popup, bool fast, bool changePopupState);
  void HideLastPopup();
  void ShowLastPopup();

  // ---- Queries
  bool IsOpenedPopups() const { return !_uiParentElements.empty(); }
  int GetCountPopup() const { return static_cast<int>(_uiParentElements.size()); }
  int GetCountActivePopup() const;
  // When more than `index` elements are open: the first that is active, as a window.
  Handle<BaseWindow> GetActivePopup(int index) const;
  template <class T>
  Handle<T> GetUiElement() const {
    for (const Handle<UiContainerElement>& element : _uiParentElements) {
      if (Handle<T> match = element.template As<T>()) return match;
    }
    return nullptr;
  }
  template <class T>
  bool IsPopapShow() const {
    const Handle<UiContainerElement> element = GetUiElement<T>();
    return GetAnyActivePopups(std::span(&element, 1));
  }
  template <class T>
  bool IsPopupShown() const {
    const Handle<T> element = GetUiElement<T>();
    return element && element->GetNode()->IsActiveInTree();
  }
  // Whether, for any of the elements, the first open element of the same class is active.
  bool GetAnyActivePopups(std::span<const Handle<UiContainerElement>> elements) const;
  // Whether none of the elements' first open elements of the same class is inactive.
  bool GetAllActivePopups(std::span<const Handle<UiContainerElement>> elements) const;
  // The last active child of the popup parent that is a window.
  Handle<BaseWindow> GetTopPopup() const { return GetTopLastPopup(nullptr); }
  Handle<BaseWindow> GetTopLastPopup(Handle<BaseWindow> thisWindow) const;
  const std::vector<Handle<UiContainerElement>>& OpenElements() const { return _uiParentElements; }

  // ---- Closing. Neither animates: the window's own close does.
  // Takes a window off the open list; it stays, hidden, for the next request of its type.
  void CloseElement(Handle<UiContainerElement> element);
  // Takes a window off the open list and destroys it.
  void RemoveElement(Handle<UiContainerElement> element);
  void RemoveElement(UiElementType type);

 protected:
  virtual void OnPopupOpened(UiElementType type) { PopupOpened.Raise(type); }
  virtual void OnPopupClosed(UiElementType type) { PopupClosed.Raise(type); }

 private:
  friend UIManager& PerProcess<UIManager, Outlives::Exit, Resets::WithWorld>();
  UIManager();

  Handle<UiContainerElement> CreateElement(UiElementType type, Action<> beforeOpen, const UIConfig& config);
  Handle<UiContainerElement> AddElement(UiElementType type, Handle<Node> element, Action<> beforeOpen,
                                        Action<> afterOpen, const UIConfig& config);
  // Enters a window in the open list, and the backdrop when asked.
  Handle<BaseWindow> Register(UiElementType type, Handle<UiContainerElement> element, const UIConfig& config);
  Handle<UiContainerElement> FirstOpenOfType(UiElementType type) const;
  Handle<UiContainerElement> FirstOpenOfSameClass(const UiContainerElement& element) const;
  void AfterLeaving(Handle<UiContainerElement> element);

  Handle<Node> m_popupParent;
  Handle<Canvas> m_canvas;
  std::vector<Handle<UiContainerElement>> _uiParentElements;  // The newest last.
  Handle<Node> _darkAlphaObj;
  std::vector<UiElementType> _uniqueElemetTypes;
  std::map<UiElementType, Handle<Node>> _uniquePrefsTypes;
};

}  // namespace dotloom
