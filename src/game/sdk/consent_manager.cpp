#include "game/sdk/consent_manager.h"

#include "engine/scene/world.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/tern_dispatcher_ios.h"

namespace dotloom {

void ConsentManager::ExecuteSettingsClick() { CallNativeMethod(Methods::TernGDPR_AppSettingsPressed); }

void ConsentManager::ExecuteAboutClick() { CallNativeMethod(Methods::TernGDPR_AppSettingsAboutPressed); }

std::optional<std::string> ConsentManager::CallNativeMethod(Methods method, const std::string& data) {
  // The consent module is reached through the other platform's channel, which answers nothing here.
  return TernDispatcherIos::CallNativeMethod(std::string(EnumName(method)), data);
}

void ConsentManager::OnCreate() {
  s_instance = this;
  IsConcentFinished = true;
}

void ConsentManager::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void ConsentManager::OnChangeConsentState(const std::string& state) {
  LastConsentState = state;
  if (state == "ConsentCustomOnboardingPresentationRequired") {
    GdprFinished();
  } else if (state == "ConsentPresentationFinished" || state == "ConsentPresentationSkipped") {
    ConsentFinished();
  } else if (state == "ConsentCustomExplanationCloseDisplayedScreen") {
    IsExplanationOpened = false;
  } else if (state == "ConsentCustomExplanationPresentationRequired") {
    IsExplanationOpened = true;
  }
}

void ConsentManager::OnChangeConsentState_2019(const std::string& method) {
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(method);
  if (callback == Callbacks::TernGDPR_Finished) {
    ConsentFinished();
  } else if (callback == Callbacks::TernGDPR_ShowOnboarding) {
    GdprFinished();
    IsExplanationOpened = false;
  } else if (callback == Callbacks::TernGDPR_ShowExplanation) {
    IsExplanationOpened = true;
  }
}

void ConsentManager::GdprFinished() {
  TermsAccepted = true;
  OnAccepted.Raise();
}

void ConsentManager::ConsentFinished() {
  TermsAccepted = true;
  IsConcentFinished = true;
  OnAccepted.Raise();
  if (World::ActiveSceneName() != "StartScene") {
    AdsWrapper::Instance().UpdateBannerState();
  }
}

DOTLOOM_COMPONENT(ConsentManager)

}  // namespace dotloom
