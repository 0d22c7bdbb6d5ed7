/*
 * Turns consent messages into the game's own screens, flags and events. Messages come in two
 * forms, state strings and callback names, and both end in the same few steps: OpenScreen,
 * CloseExplanation, GdprFinished and ConsentFinished. The terms, options and adverts screens share
 * one handle, while the explanation has its own, so closing or changing one leaves the other
 * alone. The answers are static and outlive the component, and a world reset clears them.
 */
#include "game/sdk/consent_manager.h"

#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "game/core/scene_names.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/consent/consent_screens.h"
#include "game/sdk/screen_utils.h"
#include "game/sdk/tern_dispatcher_ios.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

// What the player answered lives as long as the process; a world reset starts over, as a new process would.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  ConsentManager::TermsAccepted = false;
  ConsentManager::IsConcentFinished = false;
  ConsentManager::IsExplanationOpened = false;
  // Cleared with the flags, or HandleOnboardingState could finish consent on a state from before
  // the reset.
  ConsentManager::LastConsentState.clear();
});

}  // namespace

void ConsentManager::ExecuteSettingsClick() { CallNativeMethod(Methods::TernGDPR_AppSettingsPressed); }

void ConsentManager::ExecuteAboutClick() { CallNativeMethod(Methods::TernGDPR_AppSettingsAboutPressed); }

// The enumerator's name is itself the message, so renaming a value of Methods changes what is
// sent.
std::optional<std::string> ConsentManager::CallNativeMethod(Methods method, const std::string& data) {
  // The consent module is reached through the other platform's channel, which answers nothing here.
  return TernDispatcherIos::CallNativeMethod(std::string(EnumName(method)), data);
}

void ConsentManager::OnCreate() {
  // A newer manager takes the place of one that is still registered.
  Sole<ConsentManager>::Register(this, IfOneLives::Replace);
  // CorvaLunePluginWrapper::SetActiveScreen drops screen names while this is false.
  IsConcentFinished = true;
}

void ConsentManager::OnDestroy() { Sole<ConsentManager>::Forget(this); }

void ConsentManager::OnChangeConsentState(const std::string& state) {
  // Stored before the text is examined, so even a state that matches no branch is remembered for
  // HandleOnboardingState.
  LastConsentState = state;
  if (state == "ConsentCustomTermsPresentationRequired") {
    OpenScreen(Screen::Terms);
  } else if (state == "ConsentCustomTermsOptionsPresentationRequired") {
    OpenScreen(Screen::TermsOptions);
  } else if (state == "ConsentCustomTermsCloseDisplayedScreen") {
    // Nothing more: the screen closes by its own button.
  } else if (state == "ConsentCustomOnboardingPresentationRequired") {
    // Accepts the terms but leaves IsConcentFinished as it is; that waits for a finished or
    // skipped message, or for HandleOnboardingState.
    GdprFinished();
  } else if (state == "ConsentPresentationFinished" || state == "ConsentPresentationSkipped") {
    ConsentFinished();
  } else if (state == "ConsentCustomExplanationCloseDisplayedScreen") {
    IsExplanationOpened = false;
    CloseExplanation();
  } else if (state == "ConsentCustomExplanationPresentationRequired") {
    IsExplanationOpened = true;
    OpenScreen(Screen::Explanation);
  } else if (state == "ConsentPresentationStarted") {
    if (!World::IsActiveScene(scenes::kStart)) AdsWrapper::Instance().HideBanner("consent");
  }
}

void ConsentManager::OnChangeConsentState_2019(const std::string& method) {
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(method);
  // An unknown name is ignored, and a known one without a case ends in the default. Neither
  // touches LastConsentState, which only the string form sets.
  if (!callback) return;
  switch (*callback) {
    case Callbacks::TernGDPR_ShowTerms: OpenScreen(Screen::Terms); break;
    case Callbacks::TernGDPR_ShowTermsOptions: OpenScreen(Screen::TermsOptions); break;
    case Callbacks::TernGDPR_Finished: ConsentFinished(); break;
    case Callbacks::TernGDPR_ShowOnboarding:
      // Unlike the string form, this one also takes the explanation down.
      GdprFinished();
      IsExplanationOpened = false;
      CloseExplanation();
      break;
    case Callbacks::TernGDPR_ShowExplanation:
      IsExplanationOpened = true;
      OpenScreen(Screen::Explanation);
      break;
    case Callbacks::TernGDPR_ShowConsentAds: OpenScreen(Screen::Ads); break;
    default: break;
  }
}

void ConsentManager::OpenScreen(Screen screen) {
  const TypeOfMobileDevice device = ScreenUtils::DeviceType();
  // Picks the layout by device: a tablet gets the first, a PhoneX type the second, and everything
  // else the common one.
  const auto byDevice = [device](UiElementType tablet, UiElementType notch, UiElementType common) {
    return device == TypeOfMobileDevice::Tablet ? tablet : device == TypeOfMobileDevice::PhoneX ? notch : common;
  };
  UIManager& ui = UIManager::Instance();
  switch (screen) {
    case Screen::Terms:
      // A repeated request leaves the screen that is already open in place instead of stacking a
      // second one on it.
      if (m_currentScreen.As<ConsentTermsScreen>()) return;
      m_currentScreen = ui.CreateNewUIElement<ConsentScreenBase>(
          byDevice(UiElementType::GdprIos_Ipad, UiElementType::GdprIos_X, UiElementType::GdprIos_Common));
      break;
    case Screen::Ads:
      if (m_currentScreen.As<ConsentAdsScreen>()) return;
      m_currentScreen = ui.CreateNewUIElement<ConsentScreenBase>(
          byDevice(UiElementType::GdprAdsIos_Ipad, UiElementType::GdprAdsIos_X, UiElementType::GdprAdsIos_Common));
      break;
    case Screen::TermsOptions:
      // The popup takes over m_currentScreen, so CloseLastScreen and the waiting state then act on
      // it.
      m_currentScreen = ui.CreateNewUIElement<ConsentScreenBase>(UiElementType::GdprIos_Popup);
      break;
    case Screen::Explanation: {
      // A copy, so that asking for the fast form doesn't change the default shared by other
      // windows.
      UIConfig fast = UIManager::defaultConfig;
      fast.Fast = true;
      m_consentExplanationScreen = ui.CreateNewUIElement<BaseWindow>(
          byDevice(UiElementType::ConsentExplanationTablet, UiElementType::ConsentExplanationX,
                   UiElementType::ConsentExplanationCommon),
          [this] {
            if (const auto screen = m_consentExplanationScreen.As<ConsentExplanationScreen>()) screen->Init();
          },
          fast);
      break;
    }
  }
}

void ConsentManager::CloseExplanation() {
  // Does nothing when no explanation is open, so the handlers can call it without asking first.
  if (m_consentExplanationScreen) m_consentExplanationScreen->FastClose();
}

void ConsentManager::GdprFinished() {
  // Set before the event is raised, so that listeners already see the accepted state.
  TermsAccepted = true;
  OnAccepted.Raise();
  StartRoutine(EnterWaitingStateLater());
}

Task<> ConsentManager::EnterWaitingStateLater() {
  co_await WaitSeconds(kWaitingDelay);
  // The handle is read after the delay: the screen current by then gets the waiting state, and if
  // there is none nothing happens.
  if (m_currentScreen) m_currentScreen->SetWaitingState();
}

void ConsentManager::ConsentFinished() {
  TermsAccepted = true;
  IsConcentFinished = true;
  // GdprFinished raises this too, so an onboarding message followed by a finished one reaches the
  // listeners twice.
  OnAccepted.Raise();
  // The banner is left alone on the start scene, just as the started message doesn't hide it
  // there.
  if (!World::IsActiveScene(scenes::kStart)) {
    AdsWrapper::Instance().UpdateBannerState();
  }
}

void ConsentManager::CloseLastScreen() {
  // The handle is passed along, so a screen opened during the delay is not the one that gets
  // closed.
  if (m_currentScreen) StartRoutine(CloseLater(m_currentScreen));
}

Task<> ConsentManager::CloseLater(Handle<BaseWindow> screen) {
  co_await WaitSeconds(kCloseDelay);
  // Checked again because the screen may have gone during the wait.
  if (screen) screen->Close();
}

void ConsentManager::HandleOnboardingState() {
  // Completes consent only if the last state string asked for onboarding; after any other state
  // the call has no effect.
  if (LastConsentState == "ConsentCustomOnboardingPresentationRequired") ConsentFinished();
}

DOTLOOM_COMPONENT(ConsentManager)

}  // namespace dotloom
