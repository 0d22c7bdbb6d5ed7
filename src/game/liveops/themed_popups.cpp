#include "game/liveops/themed_popups.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/liveops/event_manager.h"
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

void UIPopupEventOver::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("textInfo", m_textInfo)("okButton", m_okButton);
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
  event.SaveViewEventPopup(kWindowName, true, false);
  if (m_textInfo) {
    m_textInfo->SetText(
        LocalizationManager::Instance().GetString(m_complete ? "event_over_info" : "event_over_info_2"));
  }
  analytics.SendLiveopsPopupOpen(PopupType());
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

DOTLOOM_COMPONENT(UIPopupEventOver)
DOTLOOM_COMPONENT(UIPopupEventTutor)

}  // namespace dotloom
