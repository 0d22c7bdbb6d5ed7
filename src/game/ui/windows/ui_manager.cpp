/*
 * Creates, registers, opens and removes windows under a common popup parent. CreateElement makes
 * or reuses a node and AddElement takes a ready one; both then go through Register and
 * OpenWindowInternal. _uiParentElements lists the elements in opening order, its back being the
 * one hidden or shown again as others come and go, while _uniquePrefsTypes keeps the node made for
 * each type so that it can be reused. PrepareUiManager supplies the parent and canvas that opening
 * relies on, so it comes first.
 */
#include "game/ui/windows/ui_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/sole.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/sdk/ads_wrapper.h"

namespace dotloom {

const UIConfig UIManager::defaultConfig{};

UIManager& UIManager::Instance() { return PerProcess<UIManager, Outlives::Exit, Resets::WithWorld>(); }

UIManager::UIManager() {
  // A scene's nodes go with it, so its elements are forgotten; so are they when the world starts again.
  World::SceneUnloaded().Add(this, [this](const std::string&) { ClearUIElementCollection(); });
}

// A scene unload only forgets the elements; a world restart also drops the parent, canvas and
// background, so PrepareUiManager has to run again.
void UIManager::OnWorldReset() {
  ClearUIElementCollection();
  m_popupParent = nullptr;
  m_canvas = nullptr;
  _darkAlphaObj = nullptr;
}

void UIManager::PrepareUiManager(Handle<Node> popupParent, Handle<Canvas> canvas,
                                 Handle<UiContainerElement> rootWindow) {
  m_popupParent = std::move(popupParent);
  m_canvas = std::move(canvas);
  // The root window is listed as already open: it goes through neither Register nor an open. Its
  // type also becomes unique, so a later request for that type gets this window back.
  if (!rootWindow) return;
  _uiParentElements.push_back(rootWindow);
  _uniqueElemetTypes.push_back(rootWindow->Type);
  _uniquePrefsTypes[rootWindow->Type] = rootWindow->GetNode();
}

// Only forgets the elements; it neither closes nor destroys their nodes.
void UIManager::ClearUIElementCollection() {
  _uiParentElements.clear();
  _uniqueElemetTypes.clear();
  _uniquePrefsTypes.clear();
}

Handle<UiContainerElement> UIManager::CreateElement(UiElementType type, Action<> beforeOpen, const UIConfig& config) {
  if (!CheckInitilized()) return nullptr;
  // For a unique type the listed element is returned as it is: beforeOpen does not run and nothing
  // is opened again. The result is null if none is listed.
  if (std::ranges::find(_uniqueElemetTypes, type) != _uniqueElemetTypes.end()) return FirstOpenOfType(type);

  const Handle<Node> node = InstantiateUiElement(type, config.Parent ? config.Parent : m_popupParent);
  if (!node) return nullptr;
  const Handle<UiContainerElement> element = node->GetComponent<UiContainerElement>();
  if (!element) return nullptr;
  // An element that is not a window is made but not opened; nor is any other window opened in its place.
  const Handle<BaseWindow> window = Register(type, element, config);
  if (!window) return nullptr;
  // Runs when the window is already listed but has neither its canvas nor its closed position yet.
  if (beforeOpen) beforeOpen();
  OpenWindowInternal(window, config.Fast, config.ChangePopupState);
  return window;
}

Handle<UiContainerElement> UIManager::AddElement(UiElementType type, Handle<Node> node, Action<> beforeOpen,
                                                 Action<> afterOpen, const UIConfig& config) {
  if (!CheckInitilized() || !node) return nullptr;
  if (std::ranges::find(_uniqueElemetTypes, type) != _uniqueElemetTypes.end()) return FirstOpenOfType(type);
  // The node is not entered in _uniquePrefsTypes, so removing by type does not find it; remove it
  // by its handle.
  node->SetParent(config.Parent ? config.Parent : m_popupParent);
  const Handle<UiContainerElement> element = node->GetComponent<UiContainerElement>();
  if (!element) return nullptr;
  UIConfig withoutHiding = config;
  // Whatever the caller's config says, the window below stays visible here.
  withoutHiding.HidePrevious = false;
  const Handle<BaseWindow> window = Register(type, element, withoutHiding);
  if (!window) return nullptr;
  if (beforeOpen) beforeOpen();
  OpenWindowInternal(window, config.Fast, config.ChangePopupState);
  // Runs once the open call returns. An animated open may still be under way then; OnOpen tells
  // when it has finished.
  if (afterOpen) afterOpen();
  return window;
}

Handle<BaseWindow> UIManager::Register(UiElementType type, Handle<UiContainerElement> element, const UIConfig& config) {
  element->Type = type;
  const Handle<BaseWindow> window = element.As<BaseWindow>();
  if (!window) return nullptr;
  // Must come before the push_back, or the new window would be the one hidden.
  if (config.HidePrevious) HideLastPopup();
  _uiParentElements.push_back(element);
  if (!_darkAlphaObj && config.AddDarkBackground)
    _darkAlphaObj = InstantiateUiElement(UiElementType::DarkAlpha, m_popupParent);
  return window;
}

Handle<Node> UIManager::InstantiateUiElement(UiElementType type, Handle<Node> parent) {
  const auto live = _uniquePrefsTypes.find(type);
  // A live node is switched on and returned under its present parent, ignoring `parent`. A null
  // handle falls through, and the new node replaces it in the map.
  if (live != _uniquePrefsTypes.end() && live->second) {
    live->second->SetActive(true);
    return live->second;
  }
  const auto& paths = UiConstants::UiPrefabNames();
  const auto path = paths.find(type);
  // A type without a row gives null silently, while a row whose template is absent is logged as an
  // error.
  if (path == paths.end()) return nullptr;
  if (!Template::Exists(path->second)) {
    Log::Error("The window " + EnumName(type) + " has no template \"" + path->second + "\"");
    return nullptr;
  }
  const Handle<Node> node = Template::Load(path->second).Instantiate(parent);
  _uniquePrefsTypes[type] = node;
  return node;
}

void UIManager::OpenWindowInternal(Handle<BaseWindow> popup, bool fast, bool changePopupState) {
  if (!popup) throw std::invalid_argument("popup");
  // GetTopLastPopup searches from the last child, so the window opened last is found first.
  popup->GetNode()->SetAsLastSibling();
  // Comes before the open, because a sliding window starts from the closed position set here.
  popup->InitCanvas(m_canvas, true);
  if (fast) {
    popup->FastOpen(true);
  } else {
    popup->Open();
  }
  if (changePopupState) OnPopupOpened(popup->Type);
  AdsWrapper::OpenedWindowsCountChangedHandler();
}

void UIManager::HideLastPopup() {
  if (!_uiParentElements.empty() && _uiParentElements.back()) _uiParentElements.back()->Hide();
}

void UIManager::ShowLastPopup() {
  if (!_uiParentElements.empty() && _uiParentElements.back()) _uiParentElements.back()->Show();
}

// Hidden windows stay in the list but are not counted: three listed with one hidden give 2.
int UIManager::GetCountActivePopup() const {
  return static_cast<int>(std::ranges::count_if(_uiParentElements, [](const Handle<UiContainerElement>& element) {
    return element && element->GetNode()->IsActiveInTree();
  }));
}

Handle<BaseWindow> UIManager::GetActivePopup(int index) const {
  if (GetCountPopup() <= index) return nullptr;
  for (const Handle<UiContainerElement>& element : _uiParentElements) {
    if (element && element->GetNode()->IsActiveInTree()) return element.As<BaseWindow>();
  }
  return nullptr;
}

Handle<UiContainerElement> UIManager::FirstOpenOfType(UiElementType type) const {
  for (const Handle<UiContainerElement>& element : _uiParentElements) {
    if (element && element->Type == type) return element;
  }
  return nullptr;
}

Handle<UiContainerElement> UIManager::FirstOpenOfSameClass(const UiContainerElement& wanted) const {
  for (const Handle<UiContainerElement>& element : _uiParentElements) {
    // Compares exact run-time classes, so a window of a derived class does not match its base.
    const UiContainerElement* open = element.Get();
    if (open && typeid(*open) == typeid(wanted)) return element;
  }
  return nullptr;
}

bool UIManager::GetAnyActivePopups(std::span<const Handle<UiContainerElement>> elements) const {
  for (const Handle<UiContainerElement>& element : elements) {
    if (!element) continue;
    // The elements passed in serve only as samples of their class; the activity tested is that of
    // the first listed element of that class.
    const Handle<UiContainerElement> open = FirstOpenOfSameClass(*element);
    if (open && open->GetNode()->IsActiveInTree()) return true;
  }
  return false;
}

bool UIManager::GetAllActivePopups(std::span<const Handle<UiContainerElement>> elements) const {
  for (const Handle<UiContainerElement>& element : elements) {
    if (!element) continue;
    const Handle<UiContainerElement> open = FirstOpenOfSameClass(*element);
    // Only a listed but inactive match gives false. Null entries and classes with nothing listed
    // are passed over, so an empty span gives true.
    if (open && !open->GetNode()->IsActiveInTree()) return false;
  }
  return true;
}

Handle<BaseWindow> UIManager::GetTopLastPopup(Handle<BaseWindow> thisWindow) const {
  if (!CheckInitilized() || _uiParentElements.empty()) return nullptr;
  // Goes by child order under the popup parent, not by the list, so a window placed under another
  // config.Parent is not found.
  const std::vector<Handle<Node>> children = m_popupParent->Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (!(*child)->IsActiveSelf()) continue;
    const Handle<BaseWindow> window = (*child)->GetComponent<BaseWindow>();
    if (window && window != thisWindow) return window;
  }
  return nullptr;
}

void UIManager::CloseElement(Handle<UiContainerElement> element) {
  if (!element.As<BaseWindow>()) return;
  // Erased first, so that the element shown next is the one below: with A, B and C listed, closing
  // C shows B. The node and its map entry stay, and a later CreateElement of the type reuses them.
  std::erase(_uiParentElements, element);
  AfterLeaving(element);
}

void UIManager::RemoveElement(Handle<UiContainerElement> element) {
  if (!element.As<BaseWindow>()) return;
  std::erase(_uiParentElements, element);
  for (auto entry = _uniquePrefsTypes.begin(); entry != _uniquePrefsTypes.end();) {
    // Drops the map entries for this node, so a later create makes a new one. erase returns the
    // next iterator, which keeps the loop valid.
    entry = entry->second == element->GetNode() ? _uniquePrefsTypes.erase(entry) : std::next(entry);
  }
  // Copied now, because the element is gone after DestroyNow and OnPopupClosed still needs its
  // type.
  const UiElementType type = element->Type;
  element->GetNode()->DestroyNow();
  ShowLastPopup();
  OnPopupClosed(type);
  if (_uiParentElements.empty() && _darkAlphaObj) _darkAlphaObj->Destroy();
}

void UIManager::RemoveElement(UiElementType type) {
  const auto live = _uniquePrefsTypes.find(type);
  // Does nothing for a type that has no live node in the map.
  if (live == _uniquePrefsTypes.end() || !live->second) return;
  if (const Handle<UiContainerElement> element = live->second->GetComponent<UiContainerElement>()) {
    RemoveElement(element);
  }
}

void UIManager::AfterLeaving(Handle<UiContainerElement> element) {
  ShowLastPopup();
  OnPopupClosed(element->Type);
  // The shared background goes only when no element is left in the list.
  if (_uiParentElements.empty() && _darkAlphaObj) _darkAlphaObj->Destroy();
}

}  // namespace dotloom
