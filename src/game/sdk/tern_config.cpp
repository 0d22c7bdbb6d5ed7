/*
 * Looks up remote configuration values by name and converts them to the type the caller asked for.
 * TernConfig owns one platform controller, passes its updates on to two events, and starts it at
 * once or after the module is initialised, as TernAppInfo decides. The Android controller parses
 * each native message into a new Snapshot and swaps it in under a lock, while the iOS one keeps no
 * copy and asks the native side for each key. Before TernConfig::Initialize, lookups find nothing
 * and GetConfigValue returns the caller's default.
 */
#include "game/sdk/tern_config.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "base/format.h"
#include "base/strings.h"
#include "game/sdk/tern_app_controller.h"
#include "game/sdk/tern_dispatcher_ios.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {
constexpr char kReceived[] = "TConfigReceived";
constexpr char kListenerTag[] = "ConfigControllerAndroid_v3_16";
}  // namespace

void ConfigControllerAndroid_v3_16::Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs) {
  if (m_isInitialized) return;
  m_jsonProvider = std::move(jsonProvider);
  // Registered before ConfigInit, so an answer sent during that call already finds its listener.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  TernNativeAndroid::CallStatic(AndroidModule::Config, "ConfigInit", false);
  // Set last: should the native call throw, the flag stays false and a later Initialize tries
  // again.
  m_isInitialized = true;
}

void ConfigControllerAndroid_v3_16::OnMessage(const std::string& message, const std::string& data) {
  if (message != kReceived) return;
  // Starts empty, so empty data, malformed JSON or a record without a "config" string clears the
  // previous configuration.
  auto next = std::make_shared<Snapshot>();
  bool keep = false;
  if (!data.empty()) {
    // The configuration is JSON text inside a JSON record, hence two parses:
    // {"config":"{\"lives\":5}"} first gives the text {"lives":5}, then an object whose member
    // lives is 5.
    const std::optional<Json> record = TryParseJson(data);
    if (record && record->is_null()) {
      keep = true;  // No record: the previous configuration stays.
    } else if (const Json* inner = record ? FindMember(*record, "config") : nullptr; inner && inner->is_string()) {
      // Anything but an object fails to parse as a configuration, and empties it.
      if (std::optional<Json> config = TryParseJson(inner->get<std::string>()); config && config->is_object()) {
        next->configJson = inner->get<std::string>();
        next->config = std::make_shared<const Json>(std::move(*config));
      }
    }
  }
  if (!keep) {
    // Guards the pointer swap alone. It must be released before the event is raised, because
    // listeners read values through Current(), which takes the same non-recursive mutex.
    std::scoped_lock lock(m_lock);
    m_snapshot = std::move(next);
  }
  // Set for kept and emptied configurations too: IsConfigLoaded tells that a message has arrived,
  // not that there are values.
  m_isConfigUpdated = true;
  if (m_configUpdated.HasListeners()) m_configUpdated.Raise();
}

std::shared_ptr<const ConfigControllerAndroid_v3_16::Snapshot> ConfigControllerAndroid_v3_16::Current() const {
  std::scoped_lock lock(m_lock);
  return m_snapshot;
}

std::shared_ptr<const Json> ConfigControllerAndroid_v3_16::TryGetMember(const std::string& key) const {
  // Both the check and the lookup use this one snapshot, so a message arriving in between cannot
  // remove the key.
  const std::shared_ptr<const Snapshot> snapshot = Current();
  if (!snapshot->config || !snapshot->config->contains(key)) return nullptr;
  // Points at the member but shares ownership of the whole configuration, so the result stays
  // valid after a newer snapshot replaces this one.
  return std::shared_ptr<const Json>(snapshot->config, &snapshot->config->at(key));
}

std::string ConfigControllerAndroid_v3_16::GetParamDictionaryJson() const { return Current()->configJson; }

void ConfigControllerIos_2019_3_v2_22::Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool) {
  m_jsonProvider = std::move(jsonProvider);
  TernDispatcherIos::RegisterListener(Owner(this), "ConfigControllerIos",
                                      [this](const std::string& message, const std::string&) {
                                        if (message == kConfigObtained) m_configUpdated.Raise();
                                      });
  m_isInitialized = true;
  // The listener hears only later messages, so a configuration that is already there is announced
  // here.
  if (IsConfigLoaded()) m_configUpdated.Raise();
  TernDispatcherIos::CallNativeMethod(std::string(EnumName(Methods::TernCore_WaitForConfig)));
}

std::shared_ptr<const Json> ConfigControllerIos_2019_3_v2_22::TryGetMember(const std::string& key) const {
  const std::string answer =
      TernDispatcherIos::CallNativeMethod(std::string(EnumName(Methods::TernAds_GetParameter)), key).value_or("");
  // No answer and an empty answer both count as a missing member.
  if (answer.empty()) return nullptr;
  return std::make_shared<const Json>(TryParseJson(answer).value_or(Json(answer)));
}

bool ConfigControllerIos_2019_3_v2_22::IsConfigLoaded() const {
  return TernDispatcherIos::CallNativeMethod<bool>(std::string(EnumName(Methods::TernAds_IsConfigLoaded)));
}

std::string ConfigControllerIos_2019_3_v2_22::GetParamDictionaryJson() const {
  TernDispatcherIos::CallNativeMethod(std::string(EnumName(Methods::TernAds_GetAllParameters)));
  return {};
}

Event<>& TernConfig::AnyConfigUpdated() {
  // Built on first use, so it does not depend on the initialisation order of other statics.
  static Event<> event;
  return event;
}

void TernConfig::Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs) {
  // The second test stops a repeated call even when the first one passed a null provider.
  if (m_jsonProvider || m_implementation) return;
  m_jsonProvider = std::move(jsonProvider);
  m_isLogs = isLogs;
  m_implementation = std::make_unique<ConfigControllerAndroid_v3_16>();
  // Subscribed before the controller starts, since a controller may raise its event from within
  // Initialize, as the iOS one does.
  m_implementation->ConfigUpdated().Add(Owner(this), [this] {
    if (ConfigUpdated.HasListeners()) ConfigUpdated.Raise();
    if (AnyConfigUpdated().HasListeners()) AnyConfigUpdated().Raise();
  });
  if (TernAppInfo::AllowRequests()) {
    m_implementation->Initialize(m_jsonProvider, m_isLogs);
    return;
  }
  // With a changed app version the native request waits for the module. Until then the controller
  // exists with an empty snapshot, so readers get their defaults.
  TernAppInfo::ModuleInitialized().Add(Owner(this), [this] {
    TernAppInfo::ModuleInitialized().RemoveAll(Owner(this));
    m_implementation->Initialize(m_jsonProvider, m_isLogs);
  });
}

std::optional<int> TernConfig::ToInt(const Json& value) {
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_number_integer() || value.is_number_unsigned()) return JsonAs<int>(value);
  if (value.is_number_float()) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value.get<double>());  // Halves go to the even neighbour.
    // Checked after rounding and before the cast, which is undefined outside int's range:
    // 2147483647.5 rounds to 2147483648 and is refused.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
  }
  if (value.is_string()) return ParseNumber<int>(Trim(value.get<std::string>()));
  return std::nullopt;
}

std::optional<std::string> TernConfig::ToText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Capitalised, unlike JSON's own true and false, so text comparisons must expect "True".
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number()) return value.dump();
  return std::nullopt;
}

bool TernConfig::TryGetValue(const std::string& key, int& value) const {
  const auto member = m_implementation ? m_implementation->TryGetMember(key) : nullptr;
  const std::optional<int> number = member ? ToInt(*member) : std::nullopt;
  // Written only on success; a missing or unconvertible member leaves the caller's value alone.
  if (number) value = *number;
  return number.has_value();
}

bool TernConfig::TryGetValue(const std::string& key, std::string& value) const {
  const auto member = m_implementation ? m_implementation->TryGetMember(key) : nullptr;
  const std::optional<std::string> text = member ? ToText(*member) : std::nullopt;
  if (text) value = *text;
  return text.has_value();
}

bool TernConfig::TryGetValue(const std::string& key, std::optional<std::string>& value) const {
  const auto member = m_implementation ? m_implementation->TryGetMember(key) : nullptr;
  if (!member) return false;
  // An explicit null counts as found, so GetConfigValue returns an empty optional here and not the
  // default. An array or object is refused further down.
  if (member->is_null()) {
    value.reset();
    return true;
  }
  const std::optional<std::string> text = ToText(*member);
  if (text) value = *text;
  return text.has_value();
}

bool TernConfig::TryGetValue(const std::string& key, Json& value) const {
  const auto member = m_implementation ? m_implementation->TryGetMember(key) : nullptr;
  if (!member || !member->is_object()) return false;
  value = *member;
  return true;
}

std::string TernConfig::GetParamDictionaryJson() const {
  return m_implementation ? m_implementation->GetParamDictionaryJson() : std::string();
}

}  // namespace dotloom
