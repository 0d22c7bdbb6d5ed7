// The game's side of consent. The SDK collects consent with its own screens, so what is live here is small: consent
// counts as finished from the manager's creation, which lets the facade pass screen names on, and the settings and
// about buttons tell the native consent module that they were pressed.
#pragma once

#include <atomic>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/sole.h"
#include "engine/tasks/task.h"

namespace dotloom {

class BaseWindow;
class ConsentScreenBase;

class ConsentManager : public Component {
 public:
  // The native consent actions; the name is what is sent.
  enum class Methods {
    TernCore_Init,
    TernCore_CurrentSession,
    TernGDPR_Start,
    TernGDPR_AdsExperienceMainAcceptPressed,
    TernGDPR_AdsExperienceMainOptionsPressed,
    TernGDPR_AdsExperienceIntermediateAdsPreferencesPressed,
    TernGDPR_AdsExperienceIntermediateLearnMorePressed,
    TernGDPR_AdsExperienceIntermediateBackPressed,
    TernGDPR_SetAdsPersonalized,
    TernGDPR_AdsPreferencesBackPressed,
    TernGDPR_IsAdsPersonalized,
    TernGDPR_TermsScreenAcceptPressed,
    TernGDPR_TermsOptionsClosePressed,
    TernGDPR_TermsOptionsPressed,
    TernGDPR_AppSettingsPressed,
    TernGDPR_AppSettingsAboutPressed,
    TernGDPR_ShowPrivacySettings,
    TernGDPR_DeleteUserDataFinished,
    TernGDPR_GetLocalizedString,
    TernCore_IsSessionStarted,
    TernCore_GetTernUserID,
    TernCore_SetTernUserID,
    TernGDPR_GetTrackingStatus,
    TernGDPR_OnboardingFinished,
    TernGDPR_ExplanationFinished,
    TernGDPR_TermsPrivacyPolicyPressed,
    TernGDPR_TermsEndUserLicensePressed,
    TernGDPR_TermsOptionsEndUserLicensePressed,
    TernGDPR_TermsOptionsPrivacyPolicyPressed,
    TernGDPR_ConsentAdsScreenSeeMorePressed,
    TernGDPR_ConsentAdsScreenSpecificAdNetworksPressed,
    TernGDPR_ConsentAdsScreenLegitimateInterestPressed,
    TernGDPR_GetVendorsCount,
    TernGDPR_ConsentAdsScreenAcceptPressed,
  };

  // The consent messages of the numbered form.
  enum class Callbacks {
    TernGDPR_ShowTerms,
    TernGDPR_ShowTermsOptions,
    TernGDPR_ShowAdsExperienceMain,
    TernGDPR_ShowAdsExperienceIntermediate,
    TernGDPR_ShowAdvertisingPreferences,
    TernGDPR_CloseCurrentScreen,
    TernGDPR_Started,
    TernGDPR_Finished,
    TernGDPR_PrivacySettingsClosed,
    TernGDPR_DeleteUserData,
    TernGDPR_ShowSupport,
    TernCore_DidUpdateSession,
    TernCore_DidUpdateTUID,
    TernGDPR_ShowOnboarding,
    TernGDPR_ShowExplanation,
    TernGDPR_ShowConsentAds,
    TernGDPR_Appeared,
  };

  static Handle<ConsentManager> Instance() { return Sole<ConsentManager>::Get(); }
  static inline std::atomic<bool> TermsAccepted = false;
  static inline std::atomic<bool> IsConcentFinished = false;
  static inline std::atomic<bool> IsExplanationOpened = false;
  static inline Event<> OnAccepted;
  static inline std::string LastConsentState;

  // These do nothing: no consent message reaches the game.
  static void RegisterCallback() {}
  static void Initialize() {}
  static void ExecuteOnBoadringClose() {}
  static void ExecuteExplanationClose() {}
  // Forwards to the native consent module, which answers nothing here.
  static void ExecuteSettingsClick();
  static void ExecuteAboutClick();

  // What the other platform's channel answers: nothing.
  static std::optional<std::string> CallNativeMethod(Methods method, const std::string& data = {});
  static std::string GetString(const std::string& key, bool arabicFix) { return {}; }

  // The state handlers, which nothing delivers to; they drive the game's own consent screens.
  void OnChangeConsentState(const std::string& state);
  void OnChangeConsentState_2019(const std::string& method);
  void GdprFinished();
  void ConsentFinished();
  // Closes the open screen a moment later.
  void CloseLastScreen();
  void HandleOnboardingState();

  static constexpr float kWaitingDelay = 0.5f;
  static constexpr float kCloseDelay = 0.1f;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  enum class Screen { Terms, TermsOptions, Ads, Explanation };
  void OpenScreen(Screen screen);
  void CloseExplanation();
  Task<> EnterWaitingStateLater();
  Task<> CloseLater(Handle<BaseWindow> screen);

  Handle<ConsentScreenBase> m_currentScreen;
  Handle<BaseWindow> m_consentExplanationScreen;
};

DOTLOOM_ENUM_NAMES(ConsentManager::Methods, TernCore_Init, TernCore_CurrentSession, TernGDPR_Start,
                   TernGDPR_AdsExperienceMainAcceptPressed, TernGDPR_AdsExperienceMainOptionsPressed,
                   TernGDPR_AdsExperienceIntermediateAdsPreferencesPressed,
                   TernGDPR_AdsExperienceIntermediateLearnMorePressed, TernGDPR_AdsExperienceIntermediateBackPressed,
                   TernGDPR_SetAdsPersonalized, TernGDPR_AdsPreferencesBackPressed, TernGDPR_IsAdsPersonalized,
                   TernGDPR_TermsScreenAcceptPressed, TernGDPR_TermsOptionsClosePressed, TernGDPR_TermsOptionsPressed,
                   TernGDPR_AppSettingsPressed, TernGDPR_AppSettingsAboutPressed, TernGDPR_ShowPrivacySettings,
                   TernGDPR_DeleteUserDataFinished, TernGDPR_GetLocalizedString, TernCore_IsSessionStarted,
                   TernCore_GetTernUserID, TernCore_SetTernUserID, TernGDPR_GetTrackingStatus,
                   TernGDPR_OnboardingFinished, TernGDPR_ExplanationFinished, TernGDPR_TermsPrivacyPolicyPressed,
                   TernGDPR_TermsEndUserLicensePressed, TernGDPR_TermsOptionsEndUserLicensePressed,
                   TernGDPR_TermsOptionsPrivacyPolicyPressed, TernGDPR_ConsentAdsScreenSeeMorePressed,
                   TernGDPR_ConsentAdsScreenSpecificAdNetworksPressed,
                   TernGDPR_ConsentAdsScreenLegitimateInterestPressed, TernGDPR_GetVendorsCount,
                   TernGDPR_ConsentAdsScreenAcceptPressed)
DOTLOOM_ENUM_NAMES(ConsentManager::Callbacks, TernGDPR_ShowTerms, TernGDPR_ShowTermsOptions,
                   TernGDPR_ShowAdsExperienceMain, TernGDPR_ShowAdsExperienceIntermediate,
                   TernGDPR_ShowAdvertisingPreferences, TernGDPR_CloseCurrentScreen, TernGDPR_Started,
                   TernGDPR_Finished, TernGDPR_PrivacySettingsClosed, TernGDPR_DeleteUserData, TernGDPR_ShowSupport,
                   TernCore_DidUpdateSession, TernCore_DidUpdateTUID, TernGDPR_ShowOnboarding, TernGDPR_ShowExplanation,
                   TernGDPR_ShowConsentAds, TernGDPR_Appeared)

}  // namespace dotloom
