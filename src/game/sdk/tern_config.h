// The remote configuration that the SDK's config module sends: one JSON object of named values, read with defaults.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"
#include "base/json.h"

namespace dotloom {

class IJsonProvider;

class IConfigController {
 public:
  virtual ~IConfigController() = default;
  virtual Event<>& ConfigUpdated() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs) = 0;
  // The member as it stands; null when there is no configuration or no such member.
  virtual std::shared_ptr<const Json> TryGetMember(const std::string& key) const = 0;
  virtual bool IsConfigLoaded() const = 0;
  virtual std::string GetParamDictionaryJson() const = 0;
};

class ConfigControllerAndroid_v3_16 : public IConfigController, public Object {
 public:
  enum class Callback : int32_t { TConfigUpdated, TConfigReceived };

  Event<>& ConfigUpdated() override { return m_configUpdated; }
  bool IsInitialized() const override { return m_isInitialized; }
  void Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs) override;
  std::shared_ptr<const Json> TryGetMember(const std::string& key) const override;
  bool IsConfigLoaded() const override { return m_isConfigUpdated; }
  std::string GetParamDictionaryJson() const override;

  // What a configuration message does; public for the tests.
  void OnMessage(const std::string& message, const std::string& data);

 private:
  struct Snapshot {
    std::shared_ptr<const Json> config;  // An object, or null.
    std::string configJson;
  };
  // A reader sees the last whole configuration: the new one replaces the old in one step.
  std::shared_ptr<const Snapshot> Current() const;

  bool m_isConfigUpdated = false;
  bool m_isInitialized = false;
  std::shared_ptr<IJsonProvider> m_jsonProvider;
  mutable std::mutex m_lock;
  std::shared_ptr<const Snapshot> m_snapshot = std::make_shared<Snapshot>();
  Event<> m_configUpdated;
};

// The other platform's configuration, asked key by key; never created here, where its native calls answer nothing.
class ConfigControllerIos_2019_3_v2_22 : public IConfigController, public Object {
 public:
  enum class Methods : int32_t {
    TernAds_GetParameter,
    TernAds_GetAllParameters,
    TernAds_IsConfigLoaded,
    TernCore_WaitForConfig
  };
  static constexpr char kConfigObtained[] = "TernCore_ConfigObtained";

  Event<>& ConfigUpdated() override { return m_configUpdated; }
  bool IsInitialized() const override { return m_isInitialized; }
  void Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs) override;
  // The answer to "TernAds_GetParameter" as a JSON value: parsed when it is JSON, else the text itself.
  std::shared_ptr<const Json> TryGetMember(const std::string& key) const override;
  bool IsConfigLoaded() const override;
  std::string GetParamDictionaryJson() const override;

 private:
  std::shared_ptr<IJsonProvider> m_jsonProvider;
  bool m_isInitialized = false;
  Event<> m_configUpdated;
};
DOTLOOM_ENUM_NAMES(ConfigControllerIos_2019_3_v2_22::Methods, TernAds_GetParameter, TernAds_GetAllParameters,
                   TernAds_IsConfigLoaded, TernCore_WaitForConfig)

class TernConfig : public Object {
 public:
  static constexpr char kLogTag[] = "[config]";

  // Once. The native request waits until the SDK allows requests.
  void Initialize(std::shared_ptr<IJsonProvider> jsonProvider, bool isLogs);

  // The value converted to T, else the default. T is int, int64_t, double, bool, std::string or std::optional of one
  // (which reads an explicit null as empty), or a record read from a JSON object by the caller.
  template <class T>
  T GetConfigValue(const std::string& key, T defaultValue) const {
    T value{};
    return TryGetValue(key, value) ? value : defaultValue;
  }
  bool TryGetValue(const std::string& key, int& value) const;
  bool TryGetValue(const std::string& key, std::string& value) const;
  bool TryGetValue(const std::string& key, std::optional<std::string>& value) const;
  bool TryGetValue(const std::string& key, Json& value) const;  // A JSON object only.

  bool IsConfigLoaded() const { return m_implementation && m_implementation->IsConfigLoaded(); }
  std::string GetParamDictionaryJson() const;
  bool IsInitialized() const { return m_implementation && m_implementation->IsInitialized(); }
  void SetMockConfig(const std::string&) {}
  IConfigController* Implementation() const { return m_implementation.get(); }

  // Raised after every configuration message, also one whose data was unusable.
  Event<> ConfigUpdated;
  // The same, for whichever configuration is current: it outlives the facade, so long-lived readers follow it.
  static Event<>& AnyConfigUpdated();

  // Converts one configuration value to an int, as the facade's getters read it; nothing when it does not convert.
  static std::optional<int> ToInt(const Json& value);
  static std::optional<std::string> ToText(const Json& value);

 private:
  std::unique_ptr<IConfigController> m_implementation;
  std::shared_ptr<IJsonProvider> m_jsonProvider;
  bool m_isLogs = false;
};

}  // namespace dotloom
