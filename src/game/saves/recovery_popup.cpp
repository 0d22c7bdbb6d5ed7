/*
 * Runs the recovery of saved works behind a popup and decides what follows each outcome. Init
 * starts a run, whose progress reaches the view through the manager's ProgressChanged event.
 * Success closes the popup; a missing connection leaves it open in its waiting look until the
 * network returns and calls Init again; other failures open a second popup, whose two events lead
 * back to Init or to closing. Both events and routines can outlive one attempt, so each new
 * attempt first drops the old subscription and stops the old run.
 */
#include "game/saves/recovery_popup.h"

#include <cmath>

#include "base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/my_system_info.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saves_recovery_from_server_manager.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/translatable_text.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr float kPercentScale = 100;

using Manager = SavesRecoveryFromServerManager;

void RefreshMainMenu() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (!menu) return;  // At start-up there is no menu yet.
  menu->MyWorksViewReinit(false);
  menu->UpdateBonusTab(false);
}

// At once, through the window manager when a scene has one.
void CloseWindowAtOnce(const Handle<BaseWindow>& window) {
  // The window manager closes the window itself, so the two steps below are only for a start
  // without one.
  if (const Handle<WindowManager> windows = WindowManager::Instance()) return windows->CloseMeFast(window);
  UIManager::Instance().CloseElement(window);
  window->FastClose();
}

}  // namespace

// ---- The view

void RecoveryPopupView::Describe(Fields& fields) {
  fields("wifiImage", m_wifiImage)("hourglassImage", m_hourglassImage)("slider", m_slider)("sliderFill", m_sliderFill)(
      "activeSliderColor", m_activeSliderColor)("disableSliderColor", m_disableSliderColor)("percent", m_percent)(
      "title", m_title)("description", m_description);
}

void RecoveryPopupView::OnCreate() {
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.LockitUpdated.Add(this, &RecoveryPopupView::OnTextsChanged);
  texts.OnDebugUpdateLocale.Add(this, [this](const std::string&) { OnTextsChanged(); });
  // Applies the state even if it was set before creation, so that icons, colour and texts agree
  // with it from the start.
  SetActiveState(_activeState);
}

void RecoveryPopupView::OnDestroy() {
  // The events belong to the localization singleton, which would otherwise keep calling a
  // destroyed view.
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.LockitUpdated.RemoveAll(this);
  texts.OnDebugUpdateLocale.RemoveAll(this);
}

void RecoveryPopupView::OnTextsChanged() {
  RefreshDescription();
  for (const Handle<TranslatableText>& text : GetNode()->GetComponentsInChildren<TranslatableText>()) {
    if (text) text->Translate();
  }
}

void RecoveryPopupView::SetActiveState(bool active) {
  _activeState = active;
  if (m_sliderFill) m_sliderFill->SetColor(active ? m_activeSliderColor : m_disableSliderColor);
  if (m_hourglassImage) m_hourglassImage->SetActive(active);
  if (m_wifiImage) m_wifiImage->SetActive(!active);
  RefreshDescription();
}

void RecoveryPopupView::SetProgress(float value) {
  // Brings back the running look on any report, so no progress may arrive while the popup waits
  // for a connection; Run unsubscribes before it handles a failure for that reason.
  if (!_activeState) SetActiveState(true);
  if (m_slider) m_slider->SetValue(value * kPercentScale);
  // The slider takes the unrounded value and the label the nearest whole number: 0.426 moves the
  // slider to 42.6 and shows 43%.
  if (m_percent) m_percent->SetText(std::to_string(std::lround(value * kPercentScale)) + "%");
}

void RecoveryPopupView::RefreshDescription() {
  const LocalizationManager& texts = LocalizationManager::Instance();
  if (m_title) m_title->SetText(texts.GetString(_activeState ? LOC_KEY_TITLE : LOC_KEY_NO_INTERNET_TITLE));
  if (m_description) {
    m_description->SetText(texts.GetString(_activeState ? LOC_KEY_DESCRIPTION : LOC_KEY_NO_INTERNET_DESCRIPTION));
  }
  if (!texts.IsArabicLocale()) return;
  // The plain strings are set above first, because the Arabic correction works on the text
  // components that already hold them.
  for (const Handle<Text>& text : {m_title, m_description}) {
    if (text) Routine::Start(this, ArabicSupportHelper::TryFixArabicLines(text));
  }
}

// ---- The recovery popup

void RecoveryPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("phoneView", m_phoneView)("tabletView", m_tabletView);
}

void RecoveryPopup::OnCreate() {
  const bool tablet = MySystemInfo::IsTablet();
  // A tablet without a tablet view falls back to the phone view. A phone does not fall back the
  // other way, so _view can be null and its users test it.
  _view = tablet && m_tabletView ? m_tabletView : m_phoneView;
  for (const Handle<RecoveryPopupView>& view : {m_phoneView, m_tabletView}) {
    if (!view) continue;
    view->GetNode()->SetActive(view == _view);
    if (view != _view) view->GetNode()->Destroy();
  }
  BackButtonManager::Instance();  // At start no scene hands the back key to the popups yet.
  WindowPopup::OnCreate();
}

void RecoveryPopup::OnDestroy() {
  // The manager's event is static and outlives the popup.
  Manager::ProgressChanged.RemoveAll(this);
  if (const auto internet = InternetReachabilityController::Instance()) {
    internet->UnsubscribeFromInternetStatusChange(this);
  }
}

void RecoveryPopup::Init() {
  SetActiveState(true);
  OnProgressChanged(0);
  // Init runs again after each failure that is retried; without the removal, every retry would add
  // one more call for each progress report.
  Manager::ProgressChanged.RemoveAll(this);
  Manager::ProgressChanged.Add(this, &RecoveryPopup::OnProgressChanged);
  // An attempt still running is ended first, so that this popup drives one recovery at a time.
  m_run.Stop();
  m_run = StartRoutine(Run());
}

void RecoveryPopup::SetActiveState(bool active) {
  if (_view) _view->SetActiveState(active);
}

void RecoveryPopup::OnProgressChanged(float progress) {
  if (_view) _view->SetProgress(progress);
}

Task<> RecoveryPopup::Run() {
  std::exception_ptr failure;
  try {
    co_await Manager::StartRecovery();
  } catch (const OperationCanceled&) {
    // A cancelled run must end here. Going on would remove the progress subscription, which Init
    // has already renewed for the next run by the time it stops this one, and would treat the
    // cancellation as success.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // Done before the outcome is handled, so that a late report cannot replace the waiting look.
  Manager::ProgressChanged.RemoveAll(this);
  if (failure) {
    // Only the errors that OtherErrors picks out are logged; when there are none the failure is
    // still handled below.
    if (const auto others = RecoveryErrors::OtherErrors(failure); !others.empty()) {
      Log::Error(std::string("The recovery of saved works failed: ") + AggregateException(others).what());
    }
    HandleFailure(failure);
  } else {
    CloseFast();
  }
  // Reached after a failure too, so the menu is refreshed whatever the outcome.
  RefreshMainMenu();
}

void RecoveryPopup::HandleFailure(const std::exception_ptr& failure) {
  // Tested first, so a failure that holds a missing connection among other errors still waits for
  // the network and does not ask the player.
  if (RecoveryErrors::Holds<RecoveryNoInternetException>(failure)) {
    SetActiveState(false);
    if (const auto internet = InternetReachabilityController::Instance()) {
      internet->SubscribeToInternetStatusChange(
          this, [this](NetworkReachability status) { OnInternetStatusChanged(status); });
    }
    return;
  }
  const Handle<RecoveryInterruptedPopup> interrupted =
      UIManager::Instance().CreateNewUIElement<RecoveryInterruptedPopup>(UiElementType::RecoveryInterruptedPopup);
  if (interrupted) {
    // Removing before adding keeps one handler for each button even if the popup handed back has
    // been used before.
    interrupted->TryAgainClick.RemoveAll(this);
    interrupted->TryAgainClick.Add(this, &RecoveryPopup::Init);
    interrupted->WithoutUpdatingClick.RemoveAll(this);
    interrupted->WithoutUpdatingClick.Add(this, &RecoveryPopup::CloseFast);
  }
  // Stands in when the manager has no counts for the failed run, so the event is sent either way.
  const auto counts = Manager::ProgressOnFail().value_or(Manager::NotAvailable);
  AnalyticsManager::Instance().RecoveryInterruptedDisplayed(counts.CompletedRecovered, counts.CompletedToRecover,
                                                            counts.StartedRecovered, counts.StartedToRecover,
                                                            AggregateException({failure}).what());
  if (!interrupted) CloseFast();  // Without the choice, the start must not wait for ever.
}

void RecoveryPopup::OnInternetStatusChanged(NetworkReachability status) {
  // Still offline: keep the subscription and go on waiting.
  if (status == NetworkReachability::NotReachable) return;
  if (const auto internet = InternetReachabilityController::Instance()) {
    // Unsubscribes before restarting; otherwise a later change, such as from mobile data to Wi-Fi,
    // would restart a recovery that is already running.
    internet->UnsubscribeFromInternetStatusChange(this);
  }
  Init();
}

void RecoveryPopup::CloseFast() { CloseWindowAtOnce(this); }

// ---- The interrupted popup

void RecoveryInterruptedPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("tryAgainButton", m_tryAgainButton)("withoutUpdatingButton", m_withoutUpdatingButton);
}

void RecoveryInterruptedPopup::OnCreate() {
  // The back key and the close button also lead to TryAgain, so within this popup only the other
  // button goes on without the recovery.
  if (m_tryAgainButton) m_tryAgainButton->OnClick.Add(this, &RecoveryInterruptedPopup::TryAgain);
  if (m_withoutUpdatingButton) {
    m_withoutUpdatingButton->OnClick.Add(this, &RecoveryInterruptedPopup::ProceedWithoutUpdating);
  }
  WindowPopup::OnCreate();
}

void RecoveryInterruptedPopup::OnDestroy() {
  for (const Handle<Button>& button : {m_tryAgainButton, m_withoutUpdatingButton}) {
    if (button) button->OnClick.Clear();
  }
}

void RecoveryInterruptedPopup::TryAgain() {
  // The popup closes before the event is raised, because the handler starts a new recovery at once
  // and may in time open this popup again.
  CloseWindowAtOnce(this);
  AnalyticsManager::Instance().RecoveryInterruptedAction(true);
  TryAgainClick.Raise();
}

void RecoveryInterruptedPopup::ProceedWithoutUpdating() {
  CloseWindowAtOnce(this);
  AnalyticsManager::Instance().RecoveryInterruptedAction(false);
  // RecoveryPopup answers by closing itself, which ends the wait without a new attempt.
  WithoutUpdatingClick.Raise();
}

DOTLOOM_COMPONENT(RecoveryPopupView)
DOTLOOM_COMPONENT(RecoveryPopup)
DOTLOOM_COMPONENT(RecoveryInterruptedPopup)

}  // namespace dotloom
