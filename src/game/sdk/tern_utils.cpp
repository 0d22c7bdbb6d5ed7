/*
 * Connects the game to the SDK's device utilities. TernUtils is the facade: it puts a
 * TernUtilsAndroid component on a scene node, on request or at the first call that needs it, and
 * forwards calls to it. Native answers come back in two ways: as return values of static calls, or
 * later as channel messages, which OnMessage turns into events that the facade raises again for
 * its own listeners. TernStaticUtils is independent of that object and asks its questions through
 * one replaceable implementation.
 */
#include "game/sdk/tern_utils.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/strings.h"
#include "engine/render/screen.h"
#include "engine/scene/sole.h"
#include "engine/text/text_case.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {

// Together with the owner this identifies the component's entry in the dispatcher's list.
constexpr char kListenerTag[] = "TernUtilsAndroid";

template <class Result = void, class... Args>
Result Utils(std::string_view method, Args&&... arguments) {
  return TernNativeAndroid::CallStatic<Result>(AndroidModule::TernUtils, method, false,
                                               std::forward<Args>(arguments)...);
}

}  // namespace

// ---- The native side

void TernUtilsAndroid::Initialize(bool) {
  if (m_isInitialized) return;
  // The callback holds a bare this; passing the owner lets the dispatcher skip the entry once the
  // component is no longer alive.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  TernNativeAndroid::CallStatic(AndroidModule::Rate, "RateInit", false);
  // Set last, so a throwing RateInit leaves the component uninitialised. Another attempt on it
  // registers the same owner and tag, which keeps a single entry.
  m_isInitialized = true;
}

bool TernUtilsAndroid::ShowRateDialog(int delayMilliseconds) {
  // Doubled braces are fmt's escape for literal ones: a delay of 500 sends {"show_delay_ms":500}.
  return TernNativeAndroid::CallStatic<bool>(AndroidModule::Rate, "RateDialogShow", false,
                                             fmt::format("{{\"show_delay_ms\":{}}}", delayMilliseconds));
}

void TernUtilsAndroid::SetStatusBar(StatusBarStyle style) {
  m_statusBarStyle = style;
  ApplyStatusBarStyle();
}

// Light sends true and Dark sends false. Default makes no native call, so it does not undo a style
// sent earlier.
void TernUtilsAndroid::ApplyStatusBarStyle() {
  if (m_statusBarStyle == StatusBarStyle::Default) return;
  Utils("SetStatusBarStyle", m_statusBarStyle == StatusBarStyle::Light);
}

void TernUtilsAndroid::ShowStatusBar() {
  TernNativeAndroid::CallStatic(AndroidModule::OrrinPlugin, "ShowStatusBar", false);
  // Recorded after the native call, so a call that throws leaves the previous value.
  m_isStatusBarShowLastInvoke = true;
  ApplyStatusBarStyle();
}

void TernUtilsAndroid::HideStatusBar() {
  TernNativeAndroid::CallStatic(AndroidModule::OrrinPlugin, "HideStatusBar", false);
  m_isStatusBarShowLastInvoke = false;
}

void TernUtilsAndroid::SetActiveScreenToModule(const std::string& screenId, bool toLowerCase) {
  TernNativeAndroid::CallStatic(AndroidModule::Ads, "SetAppScreen", false,
                                toLowerCase ? ToLowerCase(screenId) : screenId);
}

int64_t TernUtilsAndroid::SecondsFromLastAnr() {
  return TernNativeAndroid::CallStatic<int64_t>(AndroidModule::Ads, "GetLastAnrTimeInterval", false);
}

int64_t TernUtilsAndroid::SecondsFromLastCrash() {
  return TernNativeAndroid::CallStatic<int64_t>(AndroidModule::Ads, "GetLastCrashTimeInterval", false);
}

std::string TernUtilsAndroid::GetLocalizationCode() {
  return TernNativeAndroid::CallStatic<std::string>(AndroidModule::OrrinUtils, "GetLocale", false);
}

// The native method answers with one comma-separated text: "en,de" becomes two entries.
std::vector<std::string> TernUtilsAndroid::GetPreferredLanguages() {
  return Split(Utils<std::string>("GetPreferredLanguagesObsolete"), ',');
}

std::vector<Language> TernUtilsAndroid::GetDevicePreferredLanguages() {
  const Json record = ParseJson(Utils<std::string>("GetPreferredLanguages"));
  std::vector<Language> languages;
  const Json* list = FindMember(record, "Languages");
  // No list under "Languages" means no languages, not an error. Inside the list, an entry with
  // missing fields is kept with empty texts in their place, so the result has as many entries as
  // the list.
  if (!list || !list->is_array()) return languages;
  for (const Json& each : *list) {
    languages.push_back(
        {GetMember<std::string>(each, "Code").value_or(""), GetMember<std::string>(each, "Country").value_or(""),
         GetMember<std::string>(each, "Variant").value_or(""), GetMember<std::string>(each, "Script").value_or("")});
  }
  return languages;
}

void TernUtilsAndroid::RequestPermissionForNotifications() { Utils("RequestNotificationPermission"); }

// Answered by the engine's screen, without a native call.
Vec2i TernUtilsAndroid::GetScreenSizePoints() { return Screen::Size(); }

int64_t TernUtilsAndroid::GetAvailableDiskMemoryBytes() {
  return TernNativeAndroid::CallStatic<int64_t>(AndroidModule::Stability, "GetAvailableDiskMemoryBytes", false);
}

bool TernUtilsAndroid::IsStreamMute(int streamType) {
  return TernNativeAndroid::CallStatic<bool>(AndroidModule::OrrinPlugin, "isStreamMute", false, streamType);
}

int TernUtilsAndroid::GetStreamVolume(int streamType) {
  return TernNativeAndroid::CallStatic<int>(AndroidModule::OrrinPlugin, "getStreamVolume", false, streamType);
}

std::string TernUtilsAndroid::GetAppSettingsValue(const std::string&) {
  throw std::logic_error("GetAppSettingsValue is not implemented on this platform");
}

// The channel offers each message to its listeners whatever its name, so names outside Callbacks
// are dropped here, before their data is parsed.
void TernUtilsAndroid::OnMessage(const std::string& message, const std::string& data) {
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(message);
  if (!callback) return;
  const Json record = ParseJson(data);
  if (*callback == Callbacks::TRDialogStateChanged) {
    const std::optional<RateDialogState> state =
        ParseEnum<RateDialogState>(RequireMember<std::string>(record, "state"));
    // A state text that names no RateDialogState is ignored without an event.
    if (state && RateDialogStateChanged.HasListeners()) RateDialogStateChanged.Raise(*state);
    return;
  }
  // Reached only for TPermissionRequestResult, the other value of Callbacks. A third value added
  // there would fall into this branch unless it is handled above.
  const PermissionResult result{RequireMember<std::string>(record, "permission"),
                                RequireMember<bool>(record, "result")};
  // Answers about other permissions raise nothing.
  if (result.permission == kNotificationPermission && RequestForNotificationsResult.HasListeners()) {
    RequestForNotificationsResult.Raise(result.result);
  }
}

DOTLOOM_COMPONENT(TernUtilsAndroid)

// ---- The facade's object

void TernUtils::Initialize(bool isLogEnabled) {
  if (IsInitialized()) return;
  const Handle<Node> node = Node::Create(kObjectName);
  node->MakePersistent();
  Initialize(node, isLogEnabled);
}

// Puts the component on the caller's node. Nothing here makes that node persistent, so its
// lifetime is the caller's to arrange; the other form does so for the node it creates.
void TernUtils::Initialize(Handle<Node> dontDestroyObject, bool isLogEnabled) {
  if (IsInitialized()) return;
  m_implementation = dontDestroyObject->AddComponent<TernUtilsAndroid>();
  // Both events are connected before the component is initialised, so one raised during its start
  // already reaches the facade's listeners.
  m_implementation->RateDialogStateChanged.Add(Owner(this), [this](RateDialogState state) {
    if (RateDialogStateChanged.HasListeners()) RateDialogStateChanged.Raise(state);
  });
  m_implementation->RequestForNotificationsResult.Add(Owner(this), [this](bool granted) {
    if (RequestForNotificationsResult.HasListeners()) RequestForNotificationsResult.Raise(granted);
  });
  m_implementation->Initialize(isLogEnabled);
}

ITernUtils& TernUtils::Impl() {
  // Made on first need, so that making the facade asks nothing of the native side.
  if (!m_implementation) Initialize(m_isLogEnabled);
  return *m_implementation;
}

// ---- Static questions

namespace TernStaticUtils {
namespace {
std::unique_ptr<ITernStaticUtils>& Slot() { return OneHeld<ITernStaticUtils>(); }
}  // namespace

ITernStaticUtils& Implementation() {
  // Also runs after SetImplementation was given null, which brings the Android implementation back
  // on the next question.
  if (!Slot()) Slot() = std::make_unique<TernStaticUtilsAndroid>();
  return *Slot();
}

// Destroys the implementation held before, so a reference taken earlier from Implementation() must
// not be used afterwards.
void SetImplementation(std::unique_ptr<ITernStaticUtils> implementation) { Slot() = std::move(implementation); }
bool IsDarkMode() { return Implementation().IsDarkMode(); }
float GetDeviceScale() { return Implementation().GetDeviceScale(); }
std::string GetLaunchParametersJson() { return Implementation().GetLaunchParametersJson(); }

std::map<std::string, Json> GetLaunchParametersDictionary() {
  std::map<std::string, Json> parameters;
  // Goes through the current implementation, so a replacement decides the text parsed here.
  // {"a":1,"b":"x"} gives two entries whose values stay Json, and an array gives none.
  const std::optional<Json> parsed = TryParseJson(GetLaunchParametersJson());
  if (!parsed || !parsed->is_object()) return parameters;
  for (const auto& [key, value] : parsed->items()) parameters[key] = value;
  return parameters;
}
}  // namespace TernStaticUtils

// The enumerator's name is the native method's name, so renaming one in Methods changes which
// method is called.
bool TernStaticUtilsAndroid::IsDarkMode() { return Utils<bool>(EnumName(Methods::NativeIsDarkMode)); }

float TernStaticUtilsAndroid::GetDeviceScale() { return Utils<float>(EnumName(Methods::NativeGetDeviceScale)); }

std::string TernStaticUtilsAndroid::GetLaunchParametersJson() {
  return Utils<std::string>(EnumName(Methods::GetLaunchParameters));
}

}  // namespace dotloom
