// The SDK's view of the app as a whole: consent, app and session states, the player's identifiers, the install date,
// the native side's requests to contact support or delete user data, and the privacy screens. One per process.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "base/date_time.h"
#include "base/enum_names.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "game/sdk/e_privacy.h"

namespace dotloom {

enum class TernAppState : int32_t { background, foreground };
DOTLOOM_ENUM_NAMES(TernAppState, background, foreground)
enum class TernSessionState : int32_t { started, merged, may_stop, stopped };
DOTLOOM_ENUM_NAMES(TernSessionState, started, merged, may_stop, stopped)
enum class TernTrackingStatus : int32_t { not_determined, authorized, denied, restricted };
DOTLOOM_ENUM_NAMES(TernTrackingStatus, not_determined, authorized, denied, restricted)

// The subscriber calls it once its data is removed.
using RemoveUserDataEvent = Action<>;

class TernMultipleControllerException : public std::runtime_error {
 public:
  explicit TernMultipleControllerException(const std::string& typeName)
      : std::runtime_error(typeName), InstanceType(typeName) {}
  std::string InstanceType;
};

// The native side of the controller, on the scene object "TernAppController".
class TernAppControllerAndroid : public Component {
 public:
  enum class Methods : int32_t {
    ConsentInit,
    SubscribeOnConsentChanges,
    HasConsent,
    ShowPrivacySettings,
    ShowPrivacyPolicy,
    ShowTerms,
    SendEventWithConsentParams,
    IsAgeRestrictedUser,
    SubscribeOnDeleteUserData,
    DeleteUserDataFinished,
    ShowPrivacyPreferences,
    IsEuRegion,
  };
  enum class LifeCycleMethods : int32_t { LifecycleInit, GetCurrentSessionId };
  enum class IdMethods : int32_t { GetTuid, SetTuid, GetTernAppId, GetInstallationId, GetAdvertisingId };
  enum class Callbacks : int32_t {
    TConsent,
    TLApplicationStateChanged,
    TLSessionStateChanged,
    TContactSupport,
    TDeleteUserData
  };

  Event<bool> ConsentAccepted;
  Event<> ConsentShown;
  Event<TernAppState> AppStateChanged;
  Event<TernSessionState> SessionStateChanged;
  Event<const std::string&> TuidUpdated;
  Event<> ContactSupport;
  Event<RemoveUserDataEvent> RemoveUserData;
  Event<bool> FocusChanged;  // The engine's application focus.

  int SessionNumber();
  DateTime InstallDate();
  std::string Tuid();
  void SetTuid(const std::string& tuid);
  std::string Taid();
  std::string InstallationId();
  std::string AdvertisingId();
  bool IsConsentAccepted();
  void Initialize();
  void ShowPrivacyRights();
  void ShowPrivacyPolicy();
  void ShowPrivacyPreferences();
  bool IsEuRegion();
  void ShowTerms();
  void SendEventWithConsentParams(const std::string& eventId);
  void AppSettingsPressed() {}
  void AppSettingsAboutPressed() {}
  TernTrackingStatus GetTrackingStatus() { return TernTrackingStatus::not_determined; }
  bool IsAgeRestrictedUser();

 protected:
  void OnFocus(bool focused) override { FocusChanged.Raise(focused); }

 private:
  void OnMessage(const std::string& message, const std::string& data);
  bool m_isInitialized = false;
};
DOTLOOM_ENUM_NAMES(TernAppControllerAndroid::Methods, ConsentInit, SubscribeOnConsentChanges, HasConsent,
                   ShowPrivacySettings, ShowPrivacyPolicy, ShowTerms, SendEventWithConsentParams, IsAgeRestrictedUser,
                   SubscribeOnDeleteUserData, DeleteUserDataFinished, ShowPrivacyPreferences, IsEuRegion)
DOTLOOM_ENUM_NAMES(TernAppControllerAndroid::LifeCycleMethods, LifecycleInit, GetCurrentSessionId)
DOTLOOM_ENUM_NAMES(TernAppControllerAndroid::IdMethods, GetTuid, SetTuid, GetTernAppId, GetInstallationId,
                   GetAdvertisingId)
DOTLOOM_ENUM_NAMES(TernAppControllerAndroid::Callbacks, TConsent, TLApplicationStateChanged, TLSessionStateChanged,
                   TContactSupport, TDeleteUserData)

class TernAppController : public Object {
 public:
  static constexpr char kLogTag[] = "[tapp]";
  static constexpr char kObjectName[] = "TernAppController";

  // Throws TernMultipleControllerException when the process has one already.
  TernAppController();
  ~TernAppController();
  static TernAppController* ExistingInstance();
  template <class T>
  static T* GetInstance() {
    return dynamic_cast<T*>(ExistingInstance());
  }

  // Makes and starts the native side, once.
  void Initialize();

  int SessionNumber() { return m_implementation->SessionNumber(); }
  DateTime InstallDate() { return m_implementation->InstallDate(); }
  std::string Tuid() { return m_implementation->Tuid(); }
  void SetTuid(const std::string& tuid) { m_implementation->SetTuid(tuid); }
  std::string Taid() { return m_implementation->Taid(); }
  std::string InstallationId() { return m_implementation->InstallationId(); }
  std::string AdvertisingId() { return m_implementation->AdvertisingId(); }
  bool IsConsentAccepted() { return m_implementation->IsConsentAccepted(); }
  void ShowPrivacyRights() { m_implementation->ShowPrivacyRights(); }
  void ShowPrivacyPolicy() { m_implementation->ShowPrivacyPolicy(); }
  void ShowPrivacyPreferences() { m_implementation->ShowPrivacyPreferences(); }
  bool IsEuRegion() { return m_implementation->IsEuRegion(); }
  void ShowTerms() { m_implementation->ShowTerms(); }
  void SendEventWithConsentParams(const std::string& eventId) { m_implementation->SendEventWithConsentParams(eventId); }
  void AppSettingsPressed() { m_implementation->AppSettingsPressed(); }
  void AppSettingsAboutPressed() { m_implementation->AppSettingsAboutPressed(); }
  TernTrackingStatus GetTrackingStatus() { return m_implementation->GetTrackingStatus(); }
  bool IsAgeRestrictedUser() { return m_implementation->IsAgeRestrictedUser(); }
  EPrivacy& GetEPrivacy() { return m_ePrivacy; }
  Handle<TernAppControllerAndroid> Implementation() const { return m_implementation; }

  Event<> ConsentShown;
  Event<bool> ConsentAccepted;
  Event<TernAppState> AppStateChanged;
  Event<TernSessionState> SessionStateChanged;
  Event<const std::string&> TuidUpdated;
  Event<> ContactSupport;
  Event<RemoveUserDataEvent> RemoveUserData;
  Event<bool> OrrinFocusChanged;

 protected:
  virtual Handle<TernAppControllerAndroid> GetImplementation();
  void OnContactSupport();
  void OnAppStateChanged(TernAppState state);
  void OnSessionStateChanged(TernSessionState state);
  void OnRemoveUserData(RemoveUserDataEvent callback);
  void OnConsentAccepted(bool accepted);
  void OnConsentShown();
  void OnTuidUpdated(const std::string& tuid);

 private:
  void OnUserDataRemoved();

  EPrivacy m_ePrivacy;
  Handle<TernAppControllerAndroid> m_implementation;
  int m_removeUserDataListeners = 0;
  RemoveUserDataEvent m_userDataRemoved;
};

// The app and module versions of the last run, which decide whether the SDK may be asked before it is initialised.
namespace TernAppInfo {
inline constexpr char kPreferenceKey[] = "InternalAppInfo";

Event<>& ModuleInitialized();
// True when the app's version has not changed since the last run, or once the module was initialised.
bool AllowRequests();
bool IsAppVersionChanged();
bool IsModuleVersionChanged();
bool IsModuleInitialized();
std::string PreviousAppAppVersion();
std::string PreviousModuleVersion();
std::string ModuleVersion();
void SetModuleInitialized();
// The stable 32-bit hash that keys an entry of the stored record.
int32_t EntryKey(std::string_view name);
void ResetForTests();
}  // namespace TernAppInfo

}  // namespace dotloom
