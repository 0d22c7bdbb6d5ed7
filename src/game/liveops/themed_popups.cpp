#include "game/liveops/themed_popups.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/gradient.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/liveops/event_manager.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr char kTutorType[] = "liveops";
constexpr char kMenuScene[] = "MenuScene";
constexpr int kOnboardingSteps = 4;

void CloseWindow(BaseWindow& window) {
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->CloseMe(Handle<BaseWindow>(&window));
  } else {
    window.Close();
  }
}

}  // namespace

void PaintEventGradient(Gradient& gradient, const EventInfo& info) {
  const auto parse = [](const std::string& text) { return Color::Parse(text).value_or(Color::White()); };
  gradient.SetColors(parse(info.ColorGradientBottom), parse(info.ColorGradientTop));
}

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
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventOver::CloseButtonClick);
}

std::string UIPopupEventOver::PopupType() const { return m_complete ? "g_event_time_over" : "g_event_next_time"; }

void UIPopupEventOver::OnFirstFrame() {
  EventManager& event = EventManager::Instance();
  m_complete = event.IsEventComplete();
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  if (!m_complete) analytics.SendLiveopsFinish("time");
  event.SaveViewEventPopup(kPopupKey, true, false);
  if (m_textInfo) {
    m_textInfo->SetText(
        LocalizationManager::Instance().GetString(m_complete ? "event_over_info" : "event_over_info_2"));
  }
  analytics.SendLiveopsPopupOpen(PopupType());
  const auto info = event.GetEventInfo();
  if (!info) {
    Log::Error("eventInfo is null");
    return;
  }
  ShowEventIcon(m_icon, event.EventIconTexture());
  if (m_gradient) PaintEventGradient(*m_gradient, *info);
}

void UIPopupEventOver::CloseButtonClick() {
  AnalyticsManager::Instance().SendLiveopsPopupClose(PopupType(), "ok");
  CloseWindow(*this);
}

void UIPopupEventTutor::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("okButton", m_okButton);
}

void UIPopupEventTutor::OnCreate() {
  WindowPopup::OnCreate();
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventTutor::CloseButtonClick);
}

void UIPopupEventTutor::OpenIfDue() {
  EventManager& event = EventManager::Instance();
  if (!event.IsNeedToShowEventPopup(kWindowName, true) || World::ActiveSceneName() != kMenuScene ||
      event.IsEventComplete() || event.CurrentStage() != 0) {
    return;
  }
  AnalyticsManager::Instance().SendLiveopsOnBoarding(static_cast<int>(EventOnBoarding::ShowTutor), kOnboardingSteps);
  event.SaveViewEventPopup(kWindowName, true, true);
  if (const auto popup = UIManager::Instance().CreateNewUIElement<UIPopupEventTutor>(UiElementType::EventTutor)) {
    popup->Init();
  }
}

void UIPopupEventTutor::Init() { AnalyticsManager::Instance().TutorOpened(kTutorType, 0); }

void UIPopupEventTutor::CloseButtonClick() { CloseWindow(*this); }

void UIPopupEventComplete::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("icon", m_icon)("gradient", m_gradient)("okButton", m_okButton);
}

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
  if (m_okButton) m_okButton->OnClick.Add(this, &UIPopupEventComplete::CloseButtonClick);
  EventManager::Instance().EventIconTextureChanged.Add(
      this, [this](const std::shared_ptr<Texture>& texture) { ShowEventIcon(m_icon, texture); });
}

void UIPopupEventComplete::OnDestroy() {
  EventManager::Instance().EventIconTextureChanged.RemoveAll(this);
  WindowPopup::OnDestroy();
}

void UIPopupEventComplete::OnFirstFrame() {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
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

void UIPopupEventStart::OnUpdatedTime(const std::string& left, const std::string&) {
  const EventManager& event = EventManager::Instance();
  if (m_timeEvent && GetNode()->IsActiveInTree() && event.IsInit() && event.IsEnableEvent()) m_timeEvent->SetText(left);
}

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

void UIPopupEventStart::StartClick() {
  if (const auto book = UIManager::Instance().GetUiElement<BookWindow>()) {
    if (book->GetNode()->IsActiveInTree()) book->CloseButtonClick();
  }
  EventManager::Instance().SaveViewEventPopup(kWindowName, true, false);
  CloseWindow(*this);
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (!menu) return;
  if (menu->MenuPage() == MainMenuPage::Event) {
    menu->OnEventStartOpenHandlerWithTop();
  } else {
    menu->SetEventSubViewActivePage();
    menu->LibraryButtonClick();
  }
}

DOTLOOM_COMPONENT(UIPopupEventComplete)
DOTLOOM_COMPONENT(UIPopupEventStart)
DOTLOOM_COMPONENT(UIPopupEventOver)
DOTLOOM_COMPONENT(UIPopupEventTutor)

}  // namespace dotloom
