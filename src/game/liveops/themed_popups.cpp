/*
 * Runs the themed event's popups for its start, tutorial, completion and end, and tints its
 * background window. Each popup hooks its buttons in OnCreate, takes its contents from
 * EventManager, and closes through CloseWindow. Which popups have been seen is kept by
 * EventManager: SaveViewEventPopup records a view, and IsNeedToShowEventPopup is asked before the
 * tutorial or the completion popup opens. Handlers added to EventManager's own events are removed
 * again in OnDestroy.
 */
#include "game/liveops/themed_popups.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/core/scene_names.h"
#include "game/liveops/event_manager.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/scroll/skein_scroll_rect.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr char kTutorType[] = "liveops";
constexpr int kOnboardingSteps = 4;

// The window closes itself when there is no WindowManager, so the buttons work without one.
void CloseWindow(BaseWindow& window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(&window));
  } else {
    window.Close();
  }
}

}  // namespace

// A colour text that does not parse paints white instead of failing. SetColors takes the bottom
// colour first.
void PaintEventGradient(Gradient& gradient, const EventInfo& info) {
  const auto parse = [](const std::string& text) { return Color::Parse(text).value_or(Color::White()); };
  gradient.SetColors(parse(info.ColorGradientBottom), parse(info.ColorGradientTop));
}

// A null texture hides the icon's node, and a later call with a texture shows it again, so the
// icon may arrive after the popup has opened.
void ShowEventIcon(const Handle<RawImage>& icon, const std::shared_ptr<Texture>& texture) {
  if (!icon) return;
  icon->SetTexture(texture);
  icon->GetNode()->SetActive(texture != nullptr);
}

void UIPopupEventOver::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("textInfo", m_textInfo)("icon", m_icon)("gradient", m_gradient)("okButton", m_okButton);
}

void UIPopupEventOver::OnCreate() {
  WindowPopup::OnCreate();
  RouteCloseButtonToCloseButtonClick();
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventOver::CloseButtonClick);
}

// Rests on m_complete, which OnFirstFrame sets. The closing report reads the same flag, so it
// carries the opening's name even if the event's state changes in between.
std::string UIPopupEventOver::PopupType() const { return m_complete ? "g_event_time_over" : "g_event_next_time"; }

void UIPopupEventOver::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  EventManager& event = EventManager::Instance();
  m_complete = event.IsEventComplete();
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  // Only an unfinished event ends by time; UIPopupEventComplete reports a finished one as "win".
  if (!m_complete) analytics.SendLiveopsFinish("time");
  // Saved before the definition is looked for, so the view is recorded even when there is none.
  event.SaveViewEventPopup(kPopupKey, true, false);
  DebugView(m_complete);
  analytics.SendLiveopsPopupOpen(PopupType());
  const auto info = event.GetEventInfo();
  if (!info) {
    Log::Error("eventInfo is null");
    return;
  }
  ShowEventIcon(m_icon, event.EventIconTexture());
  if (m_gradient) PaintEventGradient(*m_gradient, *info);
}

void UIPopupEventOver::DebugView(bool complete) {
  if (m_textInfo) {
    ArabicFixer::SetText(*m_textInfo,
                         LocalizationManager::Instance().GetString(complete ? "event_over_info" : "event_over_info_2"));
  }
}

void UIPopupEventOver::CloseButtonClick() {
  AnalyticsManager::Instance().SendLiveopsPopupClose(PopupType(), "ok");
  CloseWindow(*this);
}

void UIPopupEventTutor::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("skeinScrollRect", m_skeinScrollRect)("pages", m_pages)("points", m_points)("activeColor", m_activeColor)(
      "BtnContTutor1", BtnContTutor1)("BtnContTutor2", BtnContTutor2)("okButton", m_okButton);
}

void UIPopupEventTutor::OnCreate() {
  WindowPopup::OnCreate();
  if (BtnContTutor1) BtnContTutor1->OnClick.Add(this, [this] { ContinueTo(1); });
  if (BtnContTutor2) BtnContTutor2->OnClick.Add(this, [this] { ContinueTo(2); });
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventTutor::CloseButtonClick);
  if (m_skeinScrollRect) m_skeinScrollRect->OnChangedIndex.Add(this, &UIPopupEventTutor::SelectPage);
  // The points' own colours are kept by index for ShowPoints to restore. A null point adds an
  // entry too, or the later colours would shift by one. This has to be done before the first
  // ShowPoints recolours anything.
  for (const Handle<Graphic>& point : m_points) m_pointColors.push_back(point ? point->GetColor() : Color::White());
  ShowPoints();
}

// Opens the tutorial only in the menu scene, during the first stage of an event not yet complete,
// and while EventManager still wants it shown.
void UIPopupEventTutor::OpenIfDue() {
  EventManager& event = EventManager::Instance();
  if (!event.IsNeedToShowEventPopup(kWindowName, true) || !World::IsActiveScene(scenes::kMenu) ||
      event.IsEventComplete() || event.CurrentStage() != 0) {
    return;
  }
  AnalyticsManager::Instance().SendLiveopsOnBoarding(static_cast<int>(EventOnBoarding::ShowTutor), kOnboardingSteps);
  // Recorded before the popup is made, so the view stands even if no popup comes back.
  event.SaveViewEventPopup(kWindowName, true, true);
  if (const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventTutor>(UiElementType::EventTutor)) {
    popup->Init();
  }
}

// Reports page 0 as opened here, since SelectPage reports only changes of page. The scroller is
// set up a frame later.
void UIPopupEventTutor::Init() {
  SizePages();
  StartRoutine(ReinitScroller());
  AnalyticsManager::Instance().TutorOpened(kTutorType, 0);
}

// Every page takes the strip's size, once the layout has given it one.
void UIPopupEventTutor::SizePages() {
  const Handle<Node> strip = m_skeinScrollRect ? m_skeinScrollRect->GetNode() : nullptr;
  const Vec2 size = strip ? strip->Size() : Vec2();
  for (const Handle<Node>& page : m_pages) {
    // While the strip has no size, the pages keep their own instead of collapsing to zero.
    if (page && size.x > 0 && size.y > 0) page->SetSize(size);
  }
}

void UIPopupEventTutor::DebugInit(int page) {
  // A page number outside the list is ignored, and the popup stays as it is.
  if (page < 0 || page >= static_cast<int>(m_pages.size())) return;
  StartRoutine(ShowPreviewPage(page));
}

// The strip takes its pages once the layout has settled, then stands on the page at once; no tutorial is reported.
Task<> UIPopupEventTutor::ShowPreviewPage(int page) {
  co_await NextFrame();
  SizePages();
  if (m_skeinScrollRect) {
    // While the flag is set, SelectPage still follows an index change from the scroller but sends
    // no analytics.
    _reinit = true;
    m_skeinScrollRect->Reinit();
    m_skeinScrollRect->SetIndex(page);
    _reinit = false;
  }
  // Set directly as well, so the points are right even without a scroller.
  m_currentIndex = page;
  ShowPoints();
}

Task<> UIPopupEventTutor::ReinitScroller() {
  co_await NextFrame();
  if (!m_skeinScrollRect) co_return;
  _reinit = true;
  m_skeinScrollRect->Reinit();
  _reinit = false;
}

// The page is selected before the scroller moves. The other way round, an index change raised
// during the move would be the one to report the step.
void UIPopupEventTutor::ContinueTo(int index) {
  SelectPage(index);
  if (m_skeinScrollRect) m_skeinScrollRect->NextButtonClick();
}

// A page chosen by a button or by a swipe; the scroller's answer to a button's move finds it chosen already.
void UIPopupEventTutor::SelectPage(int index) {
  const int count = static_cast<int>(m_pages.size());
  // The range check is on the page being left, so with no pages at all nothing is selected or
  // reported.
  if (index == m_currentIndex || m_currentIndex < 0 || m_currentIndex >= count) return;
  if (!_reinit) {
    AnalyticsManager& analytics = AnalyticsManager::Instance();
    // Must run while m_currentIndex still holds the old page. Going from page 0 to 1 sends
    // "continue" with 0 and then opened with 1; going back sends "back" with 1 and then opened
    // with 0.
    analytics.TutorAction(index > m_currentIndex ? "continue" : "back", kTutorType, m_currentIndex);
    analytics.TutorOpened(kTutorType, index);
  }
  m_currentIndex = index;
  ShowPoints();
}

void UIPopupEventTutor::ShowPoints() {
  for (size_t i = 0; i < m_points.size(); ++i) {
    if (m_points[i]) m_points[i]->SetColor(static_cast<int>(i) == m_currentIndex ? m_activeColor : m_pointColors[i]);
  }
}

void UIPopupEventTutor::CloseButtonClick() {
  // The tutorial counts as closed only from its last page, index 2 of three. Leaving earlier
  // closes the window without that report.
  if (m_currentIndex == static_cast<int>(m_pages.size()) - 1) {
    AnalyticsManager::Instance().TutorClosed(kTutorType, m_currentIndex);
  }
  CloseWindow(*this);
}

void UIPopupEventComplete::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("icon", m_icon)("gradient", m_gradient)("okButton", m_okButton);
}

// True means that the completion was dealt with, not that a window opened: an expired popup is not
// created, yet its view is saved and the answer is still true.
bool UIPopupEventComplete::TryShow() {
  const EventManager& event = EventManager::Instance();
  if (!event.IsInit() || !event.IsEventComplete() || !event.IsNeedToShowEventPopup(kWindowName, false)) return false;
  if (!event.IsPopupExpired(Clock::Now())) {
    UIManager::Instance().CreateNewUIElement<UIPopupEventComplete>(UiElementType::EventComplete);
  }
  event.SaveViewEventPopup(kWindowName, true, false);
  return true;
}

void UIPopupEventComplete::OnCreate() {
  WindowPopup::OnCreate();
  RouteCloseButtonToCloseButtonClick();
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventComplete::CloseButtonClick);
  // The icon's texture can change while the popup is open. The handler holds `this`, so OnDestroy
  // has to remove it before the popup goes.
  EventManager::Instance().EventIconTextureChanged.Add(
      this, [this](const std::shared_ptr<Texture>& texture) { ShowEventIcon(m_icon, texture); });
}

void UIPopupEventComplete::OnDestroy() {
  EventManager::Instance().EventIconTextureChanged.RemoveAll(this);
  WindowPopup::OnDestroy();
}

void UIPopupEventComplete::OnFirstFrame() {
  WindowPopup::OnFirstFrame();
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  // The win is reported even without a definition, the popup's opening only once one is found.
  analytics.SendLiveopsFinish("win");
  const EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  if (!info) {
    Log::Error("eventInfo is null");
    return;
  }
  ShowEventIcon(m_icon, event.EventIconTexture());
  if (m_gradient) PaintEventGradient(*m_gradient, *info);
  analytics.SendLiveopsPopupOpen(kPopupType);
}

void UIPopupEventComplete::CloseButtonClick() {
  AnalyticsManager::Instance().SendLiveopsPopupClose(kPopupType, "ok");
  CloseWindow(*this);
}

void UIPopupEventStart::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("btnStart", m_btnStart)("titleEvent", m_titleEvent)("timeEvent", m_timeEvent)("info", m_info)("icon", m_icon)(
      "gradient", m_gradient);
}

void UIPopupEventStart::OnCreate() {
  WindowPopup::OnCreate();
  if (m_btnStart) m_btnStart->OnClick.Add(this, &UIPopupEventStart::StartClick);
  EventManager::Instance().TimeUpdated.Add(this, &UIPopupEventStart::OnUpdatedTime);
}

void UIPopupEventStart::OnDestroy() {
  EventManager::Instance().TimeUpdated.RemoveAll(this);
  WindowPopup::OnDestroy();
}

// Time updates are dropped while the popup is hidden or the event is not running, so the label
// keeps its last text.
void UIPopupEventStart::OnUpdatedTime(const std::string& left, const std::string&) {
  const EventManager& event = EventManager::Instance();
  if (m_timeEvent && GetNode()->IsActiveInTree() && event.IsInit() && event.IsEnableEvent()) m_timeEvent->SetText(left);
}

// Without a definition the popup stays as it was laid out.
void UIPopupEventStart::Fill() {
  const EventManager& event = EventManager::Instance();
  const auto info = event.GetEventInfo();
  if (!info) return;
  ShowEventIcon(m_icon, event.EventIconTexture());
  if (m_gradient) PaintEventGradient(*m_gradient, *info);
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (m_titleEvent) m_titleEvent->SetText(texts.GetString(info->TitleStartEventKey));
  // Chinese lines run long, so the explanation may shrink further before it breaks.
  if (m_info && texts.CurrentLocale().find("zh") != std::string::npos) {
    m_info->SetBestFitRange(kChineseInfoMinSize, m_info->Settings().maxSize);
  }
}

// Shows a fixed sample time in the format of the real countdown; the page argument is not used.
void UIPopupEventStart::DebugInit(int) {
  const TimeSpan left = TimeSpan::FromHours(kPreviewHoursLeft) + TimeSpan::FromMinutes(kPreviewMinutesLeft);
  if (m_timeEvent) m_timeEvent->SetText(EventManager::GetTimeFormat(left));
}

// Clears the way to the event: closes an open book, records the view, closes this popup, then
// turns to the main menu. After CloseWindow only locals and other objects are used, so the popup
// need not outlive that call. Without a menu the click ends there.
void UIPopupEventStart::StartClick() {
  if (const auto book = UIManager::Instance().GetUiElement<BookWindow>()) {
    if (book->GetNode()->IsActiveInTree()) book->CloseButtonClick();
  }
  EventManager::Instance().SaveViewEventPopup(kWindowName, true, false);
  CloseWindow(*this);
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (!menu) return;
  // On the event page the menu only has to open the started event. From elsewhere the event
  // sub-view is chosen first, and the library button's handler runs after it.
  if (menu->MenuPage() == MainMenuPage::Event) {
    menu->OnEventStartOpenHandlerWithTop();
  } else {
    menu->SetEventSubViewActivePage();
    menu->LibraryButtonClick();
  }
}

void UIEventWindow::Describe(Fields& fields) { fields("backGrey", backGrey)("colorBack", colorBack); }

// The background keeps its own colour until this is called.
void UIEventWindow::Init() {
  if (backGrey) backGrey->SetColor(colorBack);
}

DOTLOOM_COMPONENT(UIEventWindow)
DOTLOOM_COMPONENT(UIPopupEventComplete)
DOTLOOM_COMPONENT(UIPopupEventStart)
DOTLOOM_COMPONENT(UIPopupEventOver)
DOTLOOM_COMPONENT(UIPopupEventTutor)

}  // namespace dotloom
