// The maker SDK's native modules as the phone runs them: plug-in core, life cycle and sessions, consent, identifiers,
// remote configuration, A/B groups, utilities and crash reports. The privacy screens, dialogs, the rate dialog and the
// help centre are drawn in the window by parts of their own.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/guid.h"
#include "base/strings.h"
#include "device/device.h"
#include "device/device_files.h"
#include "device/locale_tag.h"
#include "engine/platform/application.h"
#include "engine/render/screen.h"

namespace dotloom {
namespace {

constexpr char kPluginCore[] = "com.corvalune.modules.orrin.OrrinPlugin";
constexpr char kLifecycle[] = "com.corvalune.lifecycle.orrin.LifecyclePlugin";
constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";
constexpr char kAb[] = "com.corvalune.abtest.orrin.AbTestPlugin";
constexpr char kConfig[] = "com.corvalune.config.orrin.ConfigPlugin";
constexpr char kIds[] = "com.corvalune.identification.orrin.IdentificationPlugin";
constexpr char kStability[] = "com.corvalune.stability.orrin.StabilityPlugin";
constexpr char kUtils[] = "com.corvalune.orrin.OrrinUtils";
constexpr char kTernUtils[] = "com.corvalune.wrappers.TernUtils";
constexpr char kCrashlytics[] = "com.corvalune.wrappers.Crashlytics";
constexpr char kFirebase[] = "com.google.firebase.crashlytics.FirebaseCrashlytics";
constexpr char kCoreUtils[] = "com.corvalune.core.CoreOrrinUtils";
constexpr char kAnalytics[] = "com.corvalune.analytics.orrin.AnalyticsPlugin";
constexpr char kFacebook[] = "com.corvalune.facebook.login.orrin.FacebookLoginPlugin";

constexpr char kNotificationPermission[] = "android.permission.POST_NOTIFICATIONS";
constexpr char kIdsFile[] = "ids.json";
constexpr char kSessionsFile[] = "sessions.json";
constexpr char kAds[] = "com.corvalune.ads.orrin.AdsPlugin";
constexpr char kRate[] = "com.corvalune.rate.orrin.RateDialogPlugin";
constexpr float kPointsPerInch = 160;

// Sessions: one starts at each launch; a short absence merges into it, a long one stops it and starts the next. They
// are numbered from 1 over the life of the data folder.
class Lifecycle : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    const std::optional<Json> stored = TryParseJson(AsText(DeviceFiles::Read(kSessionsFile).value_or(Bytes())));
    m_session = (stored ? GetMember<int>(*stored, "last").value_or(0) : 0) + 1;
    Store();
    device.Answer(kLifecycle, "LifecycleInit", [this] {
      if (std::exchange(m_started, true)) return;
      SendAppState("foreground");
      SendSession("started");
    });
    device.Answer(kLifecycle, "GetCurrentSessionId", [this] { return m_session; });
  }

  void OnPause(bool paused, double seconds) override {
    if (!m_started) return;
    if (paused) {
      SendAppState("background");
      SendSession("may_stop");
      return;
    }
    SendAppState("foreground");
    if (seconds <= m_device->FactOr("session/merge_seconds", 30.0)) {
      SendSession("merged");
    } else {
      SendSession("stopped");
      ++m_session;
      Store();
      SendSession("started");
    }
  }

 private:
  void Store() const { DeviceFiles::WriteInOrder(kSessionsFile, ToJsonText(Json{{"last", m_session}})); }
  void SendAppState(const char* state) { m_device->Send("TLApplicationStateChanged", Json{{"state", state}}); }
  void SendSession(const char* state) {
    m_device->Send("TLSessionStateChanged", Json{{"state", state}, {"id", m_session}});
  }

  Device* m_device = nullptr;
  int m_session = 1;
  bool m_started = false;
};
DOTLOOM_DEVICE_PART(Lifecycle)

// Consent is given on this device; its privacy screens are drawn by privacy_screens.cpp.
class ConsentModule : public DevicePart {
 public:
  void Start(Device& device) override {
    const auto accepted = [&device] { return device.FactOr("consent/accepted", true); };
    const auto tellConsent = [&device, accepted] { device.Send("TConsent", Json{{"consent", accepted()}}); };
    device.Answer(kConsent, "ConsentInit", [] {});
    device.Answer(kConsent, "SubscribeOnConsentChanges", tellConsent);
    device.Answer(kConsent, "HasConsent", accepted);
    device.Answer(kConsent, "IsEuRegion", [&device] { return device.FactOr("consent/eu_region", false); });
    device.Answer(kConsent, "IsAgeRestrictedUser",
                  [&device] { return device.FactOr("consent/age_restricted", false); });
    // Nobody may delete user data through this device, so it never asks.
    device.Answer(kConsent, "SubscribeOnDeleteUserData", [] {});
    device.Answer(kConsent, "DeleteUserDataFinished", [] {});
    device.Answer(kConsent, "SendEventWithConsentParams", [](const std::string& event) {
      DeviceFiles::AppendAnalytics(Json{{"event", event}, {"consent_params", true}});
    });
    device.Answer(kConsent, "SubscribeOnEPrivacyChange", [&device] {
      device.Send("EPrivacyPendingChange",
                  Json{{"needToShow", device.FactOr("consent/eprivacy", -1)}, {"frequency", 0}});
    });
    device.Answer(kConsent, "IsEPrivacyNeedToShow", [&device] { return device.FactOr("consent/eprivacy", -1); });
    for (const char* action : {"EPrivacySeeMore", "EPrivacySkip", "EPrivacyAccept", "EPrivacyImpression"}) {
      device.Answer(kConsent, action, [] {});
    }
  }
};
DOTLOOM_DEVICE_PART(ConsentModule)

// The remote configuration and the A/B groups. The configuration always comes first, and the groups only after the
// game has started its tests, also offline; "ab/withhold" keeps them back, as a device that never answers would.
class RemoteModules : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kConfig, "ConfigInit", [this] {
      SendConfig();
      if (std::exchange(m_abPending, false)) SendGroups();
    });
    device.Answer(kAb, "AbTestInit", [this] { StartTests(); });
    device.Answer(kAb, "AbTestInit", [this](const std::string&) { StartTests(); });
    device.Answer(kAb, "GetAbTestGroup",
                  [&device](const std::string& test) { return device.FactOr("ab/groups/" + test, std::string()); });
  }

 private:
  void SendConfig() {
    const Json* remote = m_device->Fact("remote");
    Json config = remote ? *remote : Json::object();
    // So that a player meets the shipped themed event whatever the date.
    if (std::string event = ThemedEventConfig(*m_device); !event.empty()) config["event_config"] = std::move(event);
    m_device->Send("TConfigReceived", Json{{"config", ToJsonText(config)}});
    m_configSent = true;
  }

  void StartTests() {
    if (m_configSent) {
      SendGroups();
    } else {
      m_abPending = true;
    }
  }

  void SendGroups() {
    if (m_device->FactOr("ab/withhold", false)) return;
    const Json* groups = m_device->Fact("ab/groups");
    m_device->Send("TABTestUpdated", groups ? *groups : Json::object());
  }

  Device* m_device = nullptr;
  bool m_configSent = false;
  bool m_abPending = false;
};
DOTLOOM_DEVICE_PART(RemoteModules)

// The player's identifiers, made once and kept in the device's own folder.
class Identification : public DevicePart {
 public:
  void Start(Device& device) override {
    Load(device);
    for (const char* id : {"tuid", "tern_app_id", "installation_id", "advertising_id"}) {
      if (m_ids.value(id, "").empty()) m_ids[id] = id == std::string_view("tern_app_id") ? "dotloom" : NewGuid();
    }
    Store();
    device.Answer(kIds, "GetTuid", [this] { return Get("tuid"); });
    device.Answer(kIds, "SetTuid", [this](const std::string& tuid) {
      m_ids["tuid"] = tuid;
      Store();
    });
    device.Answer(kIds, "GetTernAppId", [this] { return Get("tern_app_id"); });
    device.Answer(kIds, "GetInstallationId", [this] { return Get("installation_id"); });
    device.Answer(kIds, "GetAdvertisingId", [this] { return Get("advertising_id"); });
  }

 private:
  void Load(Device& device) {
    m_ids = TryParseJson(AsText(DeviceFiles::Read(kIdsFile).value_or(Bytes()))).value_or(Json());
    if (!m_ids.is_object()) m_ids = Json::object();
    // Facts name fixed identifiers for tests; empty ones are made here.
    if (const Json* facts = device.Fact("ids"); facts && facts->is_object()) {
      for (const auto& [key, value] : facts->items()) {
        if (value.is_string() && !value.get<std::string>().empty()) m_ids[key] = value;
      }
    }
  }
  void Store() { DeviceFiles::WriteInOrder(kIdsFile, ToJsonText(m_ids, true)); }
  std::string Get(const char* id) const { return m_ids.value(id, ""); }

  Json m_ids;
};
DOTLOOM_DEVICE_PART(Identification)

// The plug-in core, its utilities, and the facts of the phone.
class PluginCore : public DevicePart {
 public:
  void Start(Device& device) override {
    const auto version = [&device] { return device.FactOr("module_version", std::string("4.17.0")); };
    device.Answer(kPluginCore, "GetModuleVersion", version);
    device.Answer(kPluginCore, "OrrinInit", [](const std::string& logs, const std::string& handler) {});
    device.Answer(kPluginCore, "RegisterMessageHandler", [](const std::string& handler) {});
    device.Answer(kPluginCore, "ShowStatusBar", [] {});
    device.Answer(kPluginCore, "HideStatusBar", [] {});
    device.Answer(kPluginCore, "isStreamMute", [](int stream) { return false; });
    device.Answer(kPluginCore, "getStreamVolume", [](int stream) { return 10; });

    device.Answer(kUtils, "GetLocale",
                  [&device] { return LocaleTag::ToSupported(device.Settings().systemLocale, LocaleTag::Supported()); });
    device.Answer(kStability, "GetAvailableDiskMemoryBytes", [&device] {
      std::error_code error;
      const auto space = std::filesystem::space(Application::DataFolder(), error);
      return error ? device.FactOr<int64_t>("phone/disk_free_bytes", 0) : static_cast<int64_t>(space.available);
    });
    device.Answer(kCoreUtils, "GetStatusBarHeight", [&device] { return device.FactOr("phone/status_bar_px", 0); });

    // What the SDK's utilities ask of the ads and rate modules, for a device whose advert and rate parts answer
    // nothing more: no freeze or crash happened, and no dialog shows.
    device.AnswerUnlessAnswered(kAds, "SetAppScreen", [](const std::string& screen) {});
    device.AnswerUnlessAnswered(kAds, "GetLastAnrTimeInterval", [] { return int64_t{-1}; });
    device.AnswerUnlessAnswered(kAds, "GetLastCrashTimeInterval", [] { return int64_t{-1}; });
    device.AnswerUnlessAnswered(kRate, "RateInit", [] {});
    device.AnswerUnlessAnswered(kRate, "RateDialogShow", [](const std::string& options) { return false; });

    device.Answer(kTernUtils, "GetInstallDate",
                  [&device] { return device.FactOr<int64_t>("phone/install_date_ms", -1); });
    device.Answer(kTernUtils, "SetStatusBarStyle", [](bool light) {});
    device.Answer(kTernUtils, "GetPreferredLanguagesObsolete", [&device] { return device.Settings().systemLocale; });
    device.Answer(kTernUtils, "GetPreferredLanguages", [&device] { return PreferredLanguages(device); });
    device.Answer(kTernUtils, "RequestNotificationPermission", [&device] {
      device.Send("TPermissionRequestResult", Json{{"permission", kNotificationPermission},
                                                   {"result", device.FactOr("permissions/notifications", true)}});
    });
    device.Answer(kTernUtils, "NativeIsDarkMode", [&device] { return device.FactOr("phone/dark_mode", false); });
    device.Answer(kTernUtils, "NativeGetDeviceScale",
                  [] { return static_cast<double>(Screen::Dpi() / kPointsPerInch); });
    device.Answer(kTernUtils, "GetLaunchParameters", [] {
      const std::string& link = Application::Settings().launchLink;
      return ToJsonText(link.empty() ? Json::object() : Json{{"link", link}});
    });
  }

 private:
  static std::string PreferredLanguages(const Device& device) {
    const std::string tag = ReplaceAll(device.Settings().systemLocale, "_", "-");
    const size_t dash = tag.find('-');
    const Json language{{"Code", tag.substr(0, dash)},
                        {"Country", dash == std::string::npos ? "" : tag.substr(dash + 1)},
                        {"Variant", ""},
                        {"Script", ""}};
    return ToJsonText(Json{{"Languages", Json::array({language})}});
  }
};
DOTLOOM_DEVICE_PART(PluginCore)

// Crash reports, custom keys and analytics stay on this machine, in size-capped files. The crash reports and the
// analytics have parts of their own; these plain answers stand until they come.
class Reports : public DevicePart {
 public:
  void Start(Device& device) override {
    device.Answer(kCrashlytics, "LogToFirebase",
                  [](const std::string& text) { DeviceFiles::AppendCrash(Json{{"log", text}}); });
    device.Answer(kCrashlytics, "SetFirebaseCustomValue", [](const std::string& key, const std::string& value) {
      DeviceFiles::AppendCrash(Json{{"key", key}, {"value", value}});
    });
    device.Answer(kFirebase, "setCustomKey", [](const std::string& key, const std::string& value) {
      DeviceFiles::AppendCrash(Json{{"key", key}, {"value", value}});
    });
    device.AnswerUnlessAnswered(kCrashlytics, "LogOrrinException",
                                [](const std::string& message, const std::vector<std::string>& frames) {
                                  DeviceFiles::AppendCrash(Json{{"non_fatal", message}, {"frames", frames}});
                                });
    device.AnswerUnlessAnswered(kAnalytics, "AnalyticsSetProperty",
                                [](const std::string& key, const std::string& value) {
                                  DeviceFiles::AppendAnalytics(Json{{"property", key}, {"value", value}});
                                });
    device.AnswerUnlessAnswered(kAnalytics, "AnalyticsRemoveProperty", [](const std::string& key) {
      DeviceFiles::AppendAnalytics(Json{{"property", key}, {"removed", true}});
    });
    device.AnswerUnlessAnswered(kAnalytics, "AnalyticsSendEvent",
                                [](const std::string& event, const std::optional<std::string>& parameters) {
                                  DeviceFiles::AppendAnalytics(DeviceFiles::AnalyticsEvent(event, parameters));
                                });
  }
};
DOTLOOM_DEVICE_PART(Reports)

// The social login module: this device has no such account, so every request fails at once.
class SocialLogin : public DevicePart {
 public:
  void Start(Device& device) override {
    const auto fail = [&device](const char* message) {
      return [&device, message] { device.Send(message, Json{{"error", "no account on this device"}, {"code", 1}}); };
    };
    device.Answer(kFacebook, "FacebookLoginInit", [](const std::string& logs) {});
    device.Answer(kFacebook, "Facebook_Login", fail("Facebook_LoginFailed"));
    device.Answer(kFacebook, "Facebook_UserData", fail("Facebook_UserDataFailed"));
    device.Answer(kFacebook, "Facebook_Logout", [] {});
    device.Answer(kFacebook, "Facebook_IsLoggedIn", [] { return false; });
  }
};
DOTLOOM_DEVICE_PART(SocialLogin)

}  // namespace
}  // namespace dotloom
