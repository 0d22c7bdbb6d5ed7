/*
 * Builds the cheats window from templates and keeps it laid out as its content changes. Callers
 * reach it through the Cheats functions, which find the one registered window; GetSection finds or
 * makes a section, and the section's Add methods fill it with controls. Sections know nothing of
 * the window: they raise events when their size changes, when they open or when a click should
 * close the window, and the window answers by stacking the sections again, scrolling or hiding.
 * Layout runs from the window down, because a section needs its row width before it can place its
 * controls. Initialize must come before Show, Hide or GetSection.
 */
#include "game/debug/cheats/cheats_window.h"

#include <fmt/format.h>

#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/scene/templates.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/debug/cheats/cheats_layout.h"
#include "game/sdk/ads_wrapper.h"

namespace dotloom {

DOTLOOM_COMPONENT(CheatsSection)
DOTLOOM_COMPONENT(CheatsWindow)
DOTLOOM_COMPONENT(CheatsTabButton)
DOTLOOM_COMPONENT(CheatsSafeArea)

namespace {

constexpr char kWindowTemplate[] = "debug/cheats_window";

}  // namespace

// ---- Sections

void CheatsSection::Describe(Fields& fields) {
  fields("headerButton", m_headerButton)("headerLabel", m_headerLabel)("contentHolder", m_contentHolder)(
      "buttonTemplate", m_buttonTemplate)("toggleTemplate", m_toggleTemplate)("labelTemplate", m_labelTemplate)(
      "sliderTemplate", m_sliderTemplate)("inputButtonTemplate", m_inputButtonTemplate);
}

// Null stands for a line break, and a component that is no ICheatsElement gives null as well, so
// Rebuild treats both alike. An index past the end throws from at().
ICheatsElement* CheatsSection::ElementAt(size_t index) const {
  const Handle<Component>& control = allElements.at(index);
  return control ? dynamic_cast<ICheatsElement*>(control.Get()) : nullptr;
}

// Must run once on a new section, before it is laid out: the header height measured here is what
// Rebuild uses to push the content down. The collapsed state is set directly rather than through
// Collapse, so no event is raised.
void CheatsSection::Init() {
  if (m_headerButton) {
    headerHeight = m_headerButton->Size().y;
    if (const Handle<Button> button = m_headerButton->GetComponent<Button>()) {
      button->OnClick.Add(this, &CheatsSection::Toggle);
    }
  }
  if (m_contentHolder) m_contentHolder->SetActive(false);
  m_isExpanded = false;
}

void CheatsSection::SetHeader(const std::string& header) {
  m_header = header;
  if (m_headerLabel) m_headerLabel->SetText(header);
}

// Raises Expanded only on a real change. The flag is set before the event because the window lays
// everything out inside its handler, and then scrolls the section into view.
void CheatsSection::Expand() {
  if (m_isExpanded) return;
  if (m_contentHolder) m_contentHolder->SetActive(true);
  m_isExpanded = true;
  Expanded.Raise();
}

// Raises LayoutBecameDirty rather than Expanded, so the sections below move up but the window does
// not scroll.
void CheatsSection::Collapse() {
  if (!m_isExpanded) return;
  if (m_contentHolder) m_contentHolder->SetActive(false);
  m_isExpanded = false;
  LayoutBecameDirty.Raise();
}

void CheatsSection::Toggle() { m_isExpanded ? Collapse() : Expand(); }

// Measures the controls, has CheatsLayout place them, then applies the result. MaxRowWidth must be
// set beforehand, as CheatsWindow::RebuildLayout does. The indexes in elements, placements and
// allElements match one to one, which is why line breaks get an entry too.
void CheatsSection::Rebuild() {
  std::vector<CheatsLayout::Element> elements;
  for (size_t i = 0; i < allElements.size(); ++i) {
    const ICheatsElement* element = ElementAt(i);
    elements.push_back(element ? CheatsLayout::Element{element->GetWidth(), element->GetHeight(), false}
                               : CheatsLayout::Element{0, 0, true});
  }
  const CheatsLayout::Rows rows =
      CheatsLayout::BuildRows(elements, CheatsLayout::SplitElementsByRows(elements, MaxRowWidth), MaxRowWidth);
  for (size_t i = 0; i < allElements.size(); ++i) {
    ICheatsElement* element = ElementAt(i);
    const Handle<Node> rect = element ? element->RectTransform() : nullptr;
    if (!rect) continue;
    // BuildRows gives the top left corner measured from the middle of the content. Centred anchors
    // and a top left pivot make the anchored position mean just that.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0, 1});
    element->SetWidth(rows.placements[i].width);
    rect->SetAnchoredPosition(rows.placements[i].position);
  }
  m_contentHeight = rows.contentHeight;
  if (m_headerButton) m_headerButton->SetSizeAlong(0, MaxRowWidth);
  if (m_contentHolder) {
    m_contentHolder->SetSize({MaxRowWidth, m_contentHeight});
    m_contentHolder->SetAnchoredPosition({m_contentHolder->AnchoredPosition().x, -headerHeight});
  }
  // Comes after m_contentHeight is updated, so the node is sized from the new layout and not the
  // previous one.
  GetNode()->SetSize({MaxRowWidth, Height()});
}

// Throws when the template has no T on it, so the Add methods can use the result without a check.
// Without a content holder the control goes under the section's own node.
template <class T>
Handle<T> CheatsSection::Create(const Template& from, const std::string& caption) {
  const Handle<T> control = from.Instantiate<T>(m_contentHolder ? m_contentHolder : GetNode());
  if (!control) throw std::runtime_error("a cheats control template lacks its component");
  control->SetCaption(caption);
  return control;
}

// A null control is stored as a line break. Each call raises LayoutBecameDirty, so a section
// filled while its tab is on show is laid out again after every control.
void CheatsSection::AddElement(Handle<Component> control) {
  if (control) {
    const Handle<Node> rect = control->GetNode();
    rect->SetParent(m_contentHolder ? m_contentHolder : GetNode());
    rect->SetLocalScale(Vec3(1));
  }
  allElements.push_back(std::move(control));
  LayoutBecameDirty.Raise();
}

CheatsSection& CheatsSection::AddButton(const std::string& caption, std::function<void()> onClick,
                                        std::function<bool()> isEnabled, bool closeAfterClick) {
  const Handle<CheatsButton> button = Create<CheatsButton>(m_buttonTemplate, caption);
  button->IsEnabledCallback = std::move(isEnabled);
  button->Clicked.Add(this, [this, onClick = std::move(onClick), closeAfterClick] {
    if (onClick) onClick();
    // Raised after onClick has returned, so the action runs while the window is still shown. The
    // window answers with Hide.
    if (closeAfterClick) CloseRequested.Raise();
  });
  AddElement(button);
  return *this;
}

CheatsSection& CheatsSection::AddLabel(const std::string& caption, bool boundsVisible) {
  const Handle<CheatsLabel> label = Create<CheatsLabel>(m_labelTemplate, caption);
  label->SetBoundsVisible(boundsVisible);
  // A new caption can change the preferred width, and with it how the whole section breaks into
  // rows.
  label->CaptionUpdated.Add(this, [this] { LayoutBecameDirty.Raise(); });
  AddElement(label);
  return *this;
}

CheatsSection& CheatsSection::AddDynamicLabel(std::function<std::string()> captionGenerator, bool boundsVisible) {
  // The generator is called here for the first caption, so the label has its text before it is
  // first measured. It must happen before the generator is moved into UpdateCallback below.
  const Handle<CheatsLabel> label = Create<CheatsLabel>(m_labelTemplate, captionGenerator ? captionGenerator() : "");
  label->SetBoundsVisible(boundsVisible);
  label->UpdateCallback = std::move(captionGenerator);
  label->CaptionUpdated.Add(this, [this] { LayoutBecameDirty.Raise(); });
  AddElement(label);
  return *this;
}

CheatsSection& CheatsSection::AddLineBreaker() {
  AddElement(nullptr);
  return *this;
}

CheatsSection& CheatsSection::AddToggle(const std::string& caption, std::function<void(bool)> onChanged,
                                        std::function<bool()> isEnabled, bool isOn) {
  const Handle<CheatsToggle> toggle = Create<CheatsToggle>(m_toggleTemplate, caption);
  toggle->IsEnabledCallback = std::move(isEnabled);
  if (const Handle<dotloom::Toggle> control = toggle->GetToggle()) {
    // Set silently and before the handler is added, so onChanged hears of later changes but not of
    // the starting state.
    control->SetOnSilently(isOn);
    control->OnValueChanged.Add(this, [onChanged = std::move(onChanged)](bool on) {
      if (onChanged) onChanged(on);
    });
  }
  AddElement(toggle);
  return *this;
}

CheatsSection& CheatsSection::AddSlider(const std::string& caption, std::function<void(float)> onChange, float min,
                                        float max, float initialValue, bool onlyWhole) {
  const Handle<CheatsSlider> slider = Create<CheatsSlider>(m_sliderTemplate, caption);
  // Configured before the handler is added, so setting the range and the initial value does not
  // reach onChange.
  slider->Configure(min, max, initialValue, onlyWhole);
  slider->ValueChanged.Add(this, [onChange = std::move(onChange)](float value) {
    if (onChange) onChange(value);
  });
  AddElement(slider);
  return *this;
}

// Returns the control instead of the section, so that each AddButton variant below can subscribe
// to the event that carries its own value type.
CheatsButtonWithInput& CheatsSection::AddInputButton(const std::string& caption, InputType type,
                                                     std::function<bool()> isEnabled) {
  const Handle<CheatsButtonWithInput> button = Create<CheatsButtonWithInput>(m_inputButtonTemplate, caption);
  button->IsEnabledCallback = std::move(isEnabled);
  button->SetType(type);
  AddElement(button);
  return *button;
}

CheatsSection& CheatsSection::AddButtonInt(const std::string& caption, std::function<void(int)> onClick,
                                           std::function<bool()> isEnabled) {
  AddInputButton(caption, InputType::Integer, std::move(isEnabled)).ButtonClickedInteger.Add(this, std::move(onClick));
  return *this;
}

CheatsSection& CheatsSection::AddButtonFloat(const std::string& caption, std::function<void(float)> onClick,
                                             std::function<bool()> isEnabled) {
  AddInputButton(caption, InputType::Float, std::move(isEnabled)).ButtonClickedFloat.Add(this, std::move(onClick));
  return *this;
}

CheatsSection& CheatsSection::AddButtonString(const std::string& caption, std::function<void(std::string)> onClick,
                                              std::function<bool()> isEnabled) {
  AddInputButton(caption, InputType::String, std::move(isEnabled)).ButtonClickedString.Add(this, std::move(onClick));
  return *this;
}

namespace {

// Wrapping sums, as the shortcut's numbers wrap.
template <class T>
T Step(T value, T by, bool add) {
  // Signed overflow is undefined in C++, so the sum is done in the unsigned type and cast back:
  // for int32_t, 2147483647 plus 1 gives -2147483648. Floating point values are added as they are.
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(add ? static_cast<U>(value) + static_cast<U>(by)
                              : static_cast<U>(value) - static_cast<U>(by));
  } else {
    return add ? value + by : value - by;
  }
}

template <class T>
std::string Shown(T value) {
  return fmt::format("{}", value);
}

}  // namespace

// Lays out a caption, the current value, a row of minus buttons and a row of plus buttons. With
// steps 1 and 10 the last two hold -1, -10 and +1, +10, and wrap further if they are too wide.
template <class T>
CheatsSection& CheatsSection::AddShortcut(const std::string& caption, T value, std::function<void(T)> valueChanged,
                                          const std::vector<T>& values) {
  // Shared by the label and all the step buttons, and kept alive by their callbacks. It is a copy
  // of the value passed in, so a change made elsewhere in the game does not show here.
  auto current = std::make_shared<T>(value);
  AddLineBreaker().AddLabel(caption).AddLineBreaker();
  AddDynamicLabel([current] { return Shown(*current); }).AddLineBreaker();
  for (const bool add : {false, true}) {
    for (const T step : values) {
      AddButton((add ? "+" : "-") + Shown(step), [current, step, add, valueChanged] {
        *current = Step(*current, step, add);
        if (valueChanged) valueChanged(*current);
      });
    }
    AddLineBreaker();
  }
  return *this;
}

CheatsSection& CheatsSection::AddValueChangeShortcut(const std::string& caption, int32_t value,
                                                     std::function<void(int32_t)> valueChanged,
                                                     const std::vector<int32_t>& values) {
  return AddShortcut(caption, value, std::move(valueChanged), values);
}
CheatsSection& CheatsSection::AddValueChangeShortcut(const std::string& caption, int64_t value,
                                                     std::function<void(int64_t)> valueChanged,
                                                     const std::vector<int64_t>& values) {
  return AddShortcut(caption, value, std::move(valueChanged), values);
}
CheatsSection& CheatsSection::AddValueChangeShortcut(const std::string& caption, float value,
                                                     std::function<void(float)> valueChanged,
                                                     const std::vector<float>& values) {
  return AddShortcut(caption, value, std::move(valueChanged), values);
}

// ---- The window

void CheatsWindow::Describe(Fields& fields) {
  fields("root", root)("contentHolder", contentHolder)("closeBtn", closeBtn)("tabsContent", m_tabsContent)(
      "sectionsScroll", m_sectionsScroll)("sectionTemplate", m_sectionTemplate)("tabButtonTemplate",
                                                                                m_tabButtonTemplate);
}

void CheatsTabButton::Describe(Fields& fields) { fields("captionText", CaptionText)("button", Button); }

void CheatsSafeArea::OnCreate() {
  const Rect screen = Screen::Bounds(), safe = Screen::SafeArea();
  // Guards the divisions below; with an empty screen the anchors stay as they were.
  if (screen.width <= 0 || screen.height <= 0) return;
  const Vec2 size(screen.width, screen.height);
  // The safe area as fractions of the screen. On a screen of 1000 by 2000 with a safe area from y
  // 100 to 1900, the anchors run from (0, 0.05) to (1, 0.95).
  GetNode()->SetAnchors((Vec2(safe.x, safe.y) - Vec2(screen.x, screen.y)) / size,
                        (Vec2(safe.x, safe.y) + Vec2(safe.width, safe.height) - Vec2(screen.x, screen.y)) / size);
}

void CheatsWindow::OnCreate() {
  if (closeBtn) closeBtn->OnClick.Add(this, &CheatsWindow::OnCloseBtnClick);
}

// Drops the registration however the window comes to be destroyed, not just through DeInitialize.
void CheatsWindow::OnDestroy() { Sole<CheatsWindow>::Forget(this); }

float CheatsWindow::MaxRowWidth() const { return contentHolder ? contentHolder->Size().x : 0; }

void CheatsWindow::Show() {
  if (IsShown) return;
  // Set before the banner update, so a query of Cheats::IsShown made during it gets the new
  // answer. Hide keeps the same order.
  IsShown = true;
  AdsWrapper::Instance().UpdateBannerState();
  if (root) root->SetActive(true);
  StartRoutine(RebuildLayoutTask());
}

// Waits a frame after the root is activated before laying out. This pass also picks up whatever
// was added while the window was hidden, when RebuildLayout returns at once. If the window is
// hidden again by then, it does nothing.
Task<> CheatsWindow::RebuildLayoutTask() {
  co_await NextFrame();
  RebuildLayout();
}

void CheatsWindow::Hide() {
  if (!IsShown) return;
  if (root) root->SetActive(false);
  IsShown = false;
  AdsWrapper::Instance().UpdateBannerState();
}

// The reference points into the tabs vector, so adding another tab can invalidate it. Finish with
// one tab before asking for the next.
CheatsWindow::Tab& CheatsWindow::EnsureTab(const std::string& name) {
  for (Tab& tab : tabs) {
    if (tab.Name == name) return tab;
  }
  tabs.push_back({name, {}, nullptr});
  CreateTabButton(tabs.back(), static_cast<int>(tabs.size()) - 1);
  RecalcTabsLayout();
  return tabs.back();
}

void CheatsWindow::CreateTabButton(Tab& tab, int index) {
  if (!m_tabButtonTemplate || !m_tabsContent) return;
  tab.Button = m_tabButtonTemplate.Instantiate(m_tabsContent);
  tab.Button->SetLocalScale(Vec3(1));
  const Handle<CheatsTabButton> parts = tab.Button->GetComponent<CheatsTabButton>();
  if (!parts) throw std::runtime_error("the cheats tab template lacks its CheatsTabButton");
  if (parts->CaptionText) parts->CaptionText->SetText(tab.Name);
  // The index is captured by value and stays right because tabs are appended and never reordered
  // or removed here.
  if (parts->Button) parts->Button->OnClick.Add(this, [this, index] { SwitchToTab(index); });
}

void CheatsWindow::RecalcTabsLayout() {
  std::vector<std::string> names;
  for (const Tab& tab : tabs) names.push_back(tab.Name);
  const CheatsLayout::Tabs layout = CheatsLayout::RecalcTabsLayout(names, GetContentWidth());
  float x = 0;
  for (size_t i = 0; i < tabs.size(); ++i) {
    // A tab has no button when the template or the strip is missing. It is skipped and leaves no
    // gap.
    if (!tabs[i].Button) continue;
    tabs[i].Button->SetAnchors({0, 0}, {0, 1});
    tabs[i].Button->SetPivot({0, 0.5f});
    tabs[i].Button->SetSizeAlong(0, layout.widths[i]);
    tabs[i].Button->SetAnchoredPosition({x, 0});
    x += layout.widths[i];
  }
  // The names' own widths, even when the buttons were stretched to fill a wider strip.
  if (m_tabsContent) m_tabsContent->SetSizeAlong(0, layout.total);
}

// A section is identified by its header within its tab, so the same header on two tabs gives two
// sections. An empty tab name means the default tab. A new section is visible at once only if its
// tab is the current one.
CheatsSection& CheatsWindow::GetSection(const std::string& header, const std::string& tabName) {
  const std::string name = tabName.empty() ? DefaultTabName : tabName;
  Tab& tab = EnsureTab(name);
  for (const Handle<CheatsSection>& section : tab.Sections) {
    if (section && section->Header() == header) return *section;
  }
  const int index = static_cast<int>(&tab - tabs.data());
  const Handle<CheatsSection> section = m_sectionTemplate.Instantiate<CheatsSection>(contentHolder);
  if (!section) throw std::runtime_error("the cheats section template lacks its component");
  section->Init();
  tab.Sections.push_back(section);
  section->SetHeader(header);
  section->LayoutBecameDirty.Add(this, [this, index] {
    // Changes on a tab that is not shown can wait, because SwitchToTab ends with a full rebuild.
    if (currentTab == index) RebuildLayout();
  });
  section->Expanded.Add(this, [this, section] { OnSectionExpanded(section); });
  section->CloseRequested.Add(this, &CheatsWindow::Hide);
  section->GetNode()->SetActive(index == currentTab);
  return *section;
}

// An index outside the tabs hides every section and leaves no tab marked. Sections are activated
// before any layout, since RebuildLayout counts the height of active ones alone.
void CheatsWindow::SwitchToTab(int index) {
  for (size_t i = 0; i < tabs.size(); ++i) {
    for (const Handle<CheatsSection>& section : tabs[i].Sections) {
      if (section) section->GetNode()->SetActive(static_cast<int>(i) == index);
    }
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    if (!tabs[i].Button) continue;
    const bool selected = static_cast<int>(i) == index;
    if (const Handle<Node> mark = tabs[i].Button->Find("face/selected")) mark->SetActive(selected);
    if (const Handle<CheatsTabButton> parts = tabs[i].Button->GetComponent<CheatsTabButton>();
        parts && parts->CaptionText) {
      parts->CaptionText->SetColor(Theme::GetColor(selected ? "on_accent" : "accent"));
    }
  }
  // A tab with a single section opens it, sparing the user a click. If it was closed, this already
  // lays out and scrolls through the Expanded event; the rebuild below covers the other cases.
  if (index >= 0 && index < static_cast<int>(tabs.size()) && tabs[index].Sections.size() == 1) {
    tabs[index].Sections.front()->Expand();
  }
  currentTab = index;
  RebuildLayout();
}

// Stacks the sections from the top down. Active sections of 100 and 400 stand at 0 and -100 and
// give a content height of 500. Sections of other tabs are placed too but add no height.
void CheatsWindow::RebuildLayout() {
  if (!IsShown || !contentHolder) return;
  float y = 0;
  for (const Tab& tab : tabs) {
    for (const Handle<CheatsSection>& section : tab.Sections) {
      if (!section) continue;
      // Must be set before Rebuild, which breaks and stretches the rows by it.
      section->MaxRowWidth = MaxRowWidth();
      const Handle<Node> node = section->GetNode();
      node->SetAnchors({0.5f, 1}, {0.5f, 1});
      node->SetPivot({0.5f, 1});
      node->SetAnchoredPosition({0, -y});
      section->Rebuild();
      if (section->IsActive()) y += section->Height();
    }
  }
  contentHolder->SetSizeAlong(1, y);
}

void CheatsWindow::OnSectionExpanded(const Handle<CheatsSection>& section) {
  RebuildLayout();
  FocusOnIfRequired(section);
}

// Scrolls down just far enough when the section's bottom edge lies below the viewport. It relies
// on RebuildLayout having run first: that gives the section its top pivot, so that its local
// position is its top edge.
void CheatsWindow::FocusOnIfRequired(const Handle<CheatsSection>& section) {
  if (!section || !m_sectionsScroll || !contentHolder) return;
  const Handle<Node> viewport = m_sectionsScroll->Viewport();
  const float top = section->GetNode()->LocalPosition().y;
  const float height = section->Height();
  const Vec3 c = viewport->InverseTransformPoint(contentHolder->TransformPoint({0, top, 0}));
  const Vec3 d = viewport->InverseTransformPoint(contentHolder->TransformPoint({0, top - height, 0}));
  const float viewportHeight = viewport->Size().y;
  if (d.y >= -viewportHeight) return;
  // With a viewport of 800, a section from -500 to -900 moves up by 100, so its bottom edge shows.
  // One from -300 to -1300 is taller than the viewport and moves by 300, so its top is in view.
  const float shift = viewportHeight < height ? std::abs(c.y) : std::abs(d.y + viewportHeight);
  contentHolder->SetAnchoredPosition(contentHolder->AnchoredPosition() + Vec2(0, shift));
}

// ---- The registry

void Cheats::Initialize(const Handle<Node>& container) {
  // A second call keeps the existing window and ignores the new container.
  if (Sole<CheatsWindow>::Get()) return;
  const Handle<CheatsWindow> window = Template::Load(kWindowTemplate).Instantiate<CheatsWindow>(container);
  if (!window) throw std::runtime_error("the cheats window template lacks its component");
  Sole<CheatsWindow>::Register(window.Get());
  window->Hide();
}

void Cheats::DeInitialize() {
  const Handle<CheatsWindow> window = Sole<CheatsWindow>::Get();
  if (!window) return;
  window->GetNode()->Destroy();
  Sole<CheatsWindow>::Forget(window.Get());
}

namespace {
// Show, Hide and GetSection go through here and throw without a window. IsInitialized, IsShown and
// Window can be called at any time and answer false or null instead.
CheatsWindow& Need() {
  const Handle<CheatsWindow> window = Sole<CheatsWindow>::Get();
  if (!window) throw std::logic_error("the cheats window is not initialised");
  return *window;
}
}  // namespace

void Cheats::Show() { Need().Show(); }
void Cheats::Hide() { Need().Hide(); }
CheatsSection& Cheats::GetSection(const std::string& header, const std::string& tab) {
  return Need().GetSection(header, tab);
}
bool Cheats::IsInitialized() { return static_cast<bool>(Sole<CheatsWindow>::Get()); }
bool Cheats::IsShown() {
  const Handle<CheatsWindow> window = Sole<CheatsWindow>::Get();
  return window && window->IsShown;
}
Handle<CheatsWindow> Cheats::Window() { return Sole<CheatsWindow>::Get(); }

}  // namespace dotloom
