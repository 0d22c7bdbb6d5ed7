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
using TernConsentStateDelegate = Action<bool>;
using TernAppStateDelegate = Action<TernAppState>;
using TernSessionStateDelegate = Action<TernSessionState>;
using TernUpdateUserIdDelegate = Action<const std::string&>;

// The channel messages' records; the members are the JSON names. Parsing throws JsonError for data of another form.
struct ConsentState {
  bool consent = false;
  static ConsentState Parse(const std::string& data);
};
struct AppStateMessage {
  std::string state;
  static AppStateMessage Parse(const std::string& data);
};
struct SessionStateMessage {
  std::string state;
  int id = 0;
  static SessionStateMessage Parse(const std::string& data);
};

// What a platform's side of the controller provides.
class ITernAppControllerImpl {
 public:
  virtual ~ITernAppControllerImpl() = default;
  Event<bool> ConsentAccepted;
  Event<> ConsentShown;
  Event<TernAppState> AppStateChanged;
  Event<TernSessionState> SessionStateChanged;
  Event<const std::string&> TuidUpdated;
  Event<> ContactSupport;
  Event<RemoveUserDataEvent> RemoveUserData;

  virtual int SessionNumber() = 0;
  virtual DateTime InstallDate() = 0;
  virtual std::string Tuid() = 0;
  virtual void SetTuid(const std::string& tuid) = 0;
  virtual std::string Taid() = 0;
  virtual std::string InstallationId() = 0;
  virtual std::string AdvertisingId() = 0;
  virtual bool IsConsentAccepted() = 0;
  virtual void Initialize() = 0;
  virtual void ShowPrivacyRights() = 0;
  virtual void ShowPrivacyPolicy() = 0;
  virtual void ShowPrivacyPreferences() = 0;
  virtual bool IsEuRegion() = 0;
  virtual void ShowTerms() = 0;
  virtual void SendEventWithConsentParams(const std::string& eventId) = 0;
  virtual void AppSettingsPressed() = 0;
  virtual void AppSettingsAboutPressed() = 0;
  virtual TernTrackingStatus GetTrackingStatus() = 0;
  virtual bool IsAgeRestrictedUser() = 0;
};

class TernMultipleControllerException : public std::runtime_error {
 public:
  explicit TernMultipleControllerException(const std::string& typeName)
      : std::runtime_error(typeName), InstanceType(typeName) {}
  std::string InstanceType;
};

// The native side of the controller, on the scene object "TernAppController".
class TernAppControllerAndroid : public Component, public ITernAppControllerImpl {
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

  Event<bool> FocusChanged;  // The engine's application focus.

  int SessionNumber() override;
  DateTime InstallDate() override;
  std::string Tuid() override;
  void SetTuid(const std::string& tuid) override;
  std::string Taid() override;
  std::string InstallationId() override;
  std::string AdvertisingId() override;
  bool IsConsentAccepted() override;
  void Initialize() override;
  void ShowPrivacyRights() override;
  void ShowPrivacyPolicy() override;
  // Only from module version 4.17; before, nothing happens.
  void ShowPrivacyPreferences() override;
  // Only from module version 4.17; before, false.
  bool IsEuRegion() override;
  void ShowTerms() override;
  void SendEventWithConsentParams(const std::string& eventId) override;
  void AppSettingsPressed() override {}
  void AppSettingsAboutPressed() override {}
  TernTrackingStatus GetTrackingStatus() override { return TernTrackingStatus::not_determined; }
  // Asked of the native side for module version 4.2.2 alone; otherwise false.
  bool IsAgeRestrictedUser() override;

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

// What the app sees of the controller beyond the platform's members.
class ITernAppController {
 public:
  virtual ~ITernAppController() = default;
  Event<bool> OrrinFocusChanged;
};

class TernAppController : public Object, public ITernAppController {
 public:
  static constexpr char kLogTag[] = "[tapp]";
  static constexpr char kObjectName[] = "TernAppController";

  // Throws TernMultipleControllerException when the process has one already.
  TernAppController();
  ~TernAppController() override;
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
  Handle<TernAppControllerAndroid> Implementation() const { return m_implementation; }

  Event<> ConsentShown;
  Event<bool> ConsentAccepted;
  Event<TernAppState> AppStateChanged;
  Event<TernSessionState> SessionStateChanged;
  Event<const std::string&> TuidUpdated;
  Event<> ContactSupport;
  Event<RemoveUserDataEvent> RemoveUserData;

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

// One stored value, keyed by the hash of its name.
struct AppInfoEntry {
  int32_t Key = 0;
  std::string Value;
};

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
