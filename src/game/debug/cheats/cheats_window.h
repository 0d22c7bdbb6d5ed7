// The developer's cheats window: tabs along its top and, under the selected tab, a stack of collapsible sections,
// each a flowing layout of controls. `Cheats` makes the window once and hands out sections by tab and header; any
// code may fill them.
//
//   Cheats::GetSection("Time", "Common").AddButton("x2", [] { Time::SetScale(2); }).AddLineBreaker();
//
// Fields: CheatsSection: headerButton, headerLabel, contentHolder, buttonTemplate, toggleTemplate, labelTemplate,
// sliderTemplate, inputButtonTemplate. CheatsWindow: root, contentHolder, closeBtn, tabsContent, sectionsScroll,
// sectionTemplate, tabButtonTemplate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/templates.h"
#include "engine/tasks/task.h"
#include "game/debug/cheats/cheats_controls.h"

namespace dotloom {

class Button;
class ScrollRect;
class Text;

class CheatsSection : public Component {
 public:
  Event<> LayoutBecameDirty;
  Event<> Expanded;
  Event<> CloseRequested;

  float MaxRowWidth = 1000;

  const std::string& Header() const { return m_header; }
  bool IsExpanded() const { return m_isExpanded; }
  bool IsActive() const { return GetNode()->IsActiveSelf(); }
  float Height() const { return m_isExpanded ? headerHeight + m_contentHeight : headerHeight; }
  size_t ElementCount() const { return allElements.size(); }
  // The control at an index, or null for a line break.
  ICheatsElement* ElementAt(size_t index) const;

  CheatsSection& AddButton(const std::string& caption, std::function<void()> onClick,
                           std::function<bool()> isEnabled = {}, bool closeAfterClick = false);
  CheatsSection& AddLabel(const std::string& caption, bool boundsVisible = false);
  CheatsSection& AddDynamicLabel(std::function<std::string()> captionGenerator, bool boundsVisible = false);
  CheatsSection& AddLineBreaker();
  CheatsSection& AddToggle(const std::string& caption, std::function<void(bool)> onChanged,
                           std::function<bool()> isEnabled = {}, bool isOn = false);
  CheatsSection& AddSlider(const std::string& caption, std::function<void(float)> onChange, float min, float max,
                           float initialValue, bool onlyWhole);
  CheatsSection& AddButtonInt(const std::string& caption, std::function<void(int)> onClick,
                              std::function<bool()> isEnabled = {});
  CheatsSection& AddButtonFloat(const std::string& caption, std::function<void(float)> onClick,
                                std::function<bool()> isEnabled = {});
  CheatsSection& AddButtonString(const std::string& caption, std::function<void(std::string)> onClick,
                                 std::function<bool()> isEnabled = {});
  // A caption, the value, then a button per step to take it off and a button per step to add it.
  CheatsSection& AddValueChangeShortcut(const std::string& caption, int32_t value,
                                        std::function<void(int32_t)> valueChanged, const std::vector<int32_t>& values);
  CheatsSection& AddValueChangeShortcut(const std::string& caption, int64_t value,
                                        std::function<void(int64_t)> valueChanged, const std::vector<int64_t>& values);
  CheatsSection& AddValueChangeShortcut(const std::string& caption, float value,
                                        std::function<void(float)> valueChanged, const std::vector<float>& values);

  void Expand();
  void Collapse();
  void Toggle();

  void Init();
  void SetHeader(const std::string& header);
  void Rebuild();
  void UpdateLayout() { LayoutBecameDirty.Raise(); }

  void Describe(Fields& fields) override;

 private:
  template <class T>
  CheatsSection& AddShortcut(const std::string& caption, T value, std::function<void(T)> valueChanged,
                             const std::vector<T>& values);
  template <class T>
  Handle<T> Create(const Template& from, const std::string& caption);
  void AddElement(Handle<Component> control);
  CheatsButtonWithInput& AddInputButton(const std::string& caption, InputType type, std::function<bool()> isEnabled);

  std::vector<Handle<Component>> allElements;  // A null handle is a line break.
  Handle<Node> m_headerButton;
  Handle<Text> m_headerLabel;
  Handle<Node> m_contentHolder;
  Template m_buttonTemplate, m_toggleTemplate, m_labelTemplate, m_sliderTemplate, m_inputButtonTemplate;
  float headerHeight = 100;
  float m_contentHeight = 0;
  std::string m_header;
  bool m_isExpanded = false;
};

// A tab's button: its caption and what it presses.
class CheatsTabButton : public Component {
 public:
  Handle<Text> CaptionText;
  Handle<dotloom::Button> Button;

  void Describe(Fields& fields) override;
};

// Keeps the window inside the screen's safe area.
class CheatsSafeArea : public Component {
 protected:
  void OnCreate() override;
};

class CheatsWindow : public Component {
 public:
  static constexpr char DefaultTabName[] = "Default";

  struct Tab {
    std::string Name;
    std::vector<Handle<CheatsSection>> Sections;
    Handle<Node> Button;
  };

  bool IsShown = true;

  void Show();
  void Hide();
  void Toggle() { IsShown ? Hide() : Show(); }
  CheatsSection& GetSection(const std::string& header, const std::string& tabName = {});
  float MaxRowWidth() const;
  float GetContentWidth() const { return MaxRowWidth(); }
  void SwitchToTab(int index);
  void RebuildLayout();
  void FocusOnIfRequired(const Handle<CheatsSection>& section);
  void OnSectionExpanded(const Handle<CheatsSection>& section);
  void OnCloseBtnClick() { Hide(); }
  const std::vector<Tab>& Tabs() const { return tabs; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Tab& EnsureTab(const std::string& name);
  void CreateTabButton(Tab& tab, int index);
  void RecalcTabsLayout();
  Task<> RebuildLayoutTask();

  std::vector<Tab> tabs;
  Handle<Node> root;
  Handle<Node> contentHolder;
  Handle<Button> closeBtn;
  Handle<Node> m_tabsContent;
  Handle<ScrollRect> m_sectionsScroll;
  Template m_sectionTemplate;
  Template m_tabButtonTemplate;
  int currentTab = 0;
};

namespace Cheats {

inline constexpr float WidthPerChar = 30;

// Makes the window under the container, hidden, unless there is one.
void Initialize(const Handle<Node>& container);
void DeInitialize();
// These three need a window.
void Show();
void Hide();
CheatsSection& GetSection(const std::string& header, const std::string& tab = {});
bool IsInitialized();
bool IsShown();
Handle<CheatsWindow> Window();
// The demonstration tabs, one of each control.
void InitDemo();

}  // namespace Cheats

}  // namespace dotloom
