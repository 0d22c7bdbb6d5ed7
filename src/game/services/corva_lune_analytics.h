// The maker SDK's own small analytics front: a builder that writes one event's parameters into a JSON text as they
// are added, and the properties common to all events. It goes straight to the SDK's analytics plug-in, not through
// AnalyticsManager.
//
//   CorvaLuneAnalytics::Create("rate_us_display").AddParam("type", "custom").AddParam("shown", true).Send(false);
#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/enum_names.h"
#include "base/ordered_map.h"

namespace dotloom {

// The back end, in the SDK's slot order.
class IAnalytics {
 public:
  // Written in the order the keys were added.
  using Parameters = OrderedMap<std::string, std::string>;

  virtual ~IAnalytics() = default;
  virtual void SetCommonParam(const std::string& key, const std::string& value) = 0;
  virtual void RemoveCommonParam(const std::string& key) = 0;
  virtual void SendEvent(const std::string& eventId, const std::string& json, bool withConsentParams) = 0;
  virtual std::string CreateBuilder(const std::string& eventId) = 0;
  virtual void CompleteBuilder(std::string& builder) = 0;
  virtual void SendEvent(const std::string& eventId, const Parameters& parameters) = 0;
  virtual void LogToFirebase(const std::string& text) = 0;
  virtual void SetFirebaseCustomValue(const std::string& key, const std::string& value) = 0;
};

// The SDK's analytics plug-in, its consent module and its crash reporter.
class AnalyticsAndroid : public IAnalytics {
 public:
  static constexpr char _nativeClass[] = "com.corvalune.analytics.orrin.AnalyticsPlugin";

  void SetCommonParam(const std::string& key, const std::string& value) override;
  void RemoveCommonParam(const std::string& key) override;
  void SendEvent(const std::string& eventId, const std::string& json, bool withConsentParams) override;
  std::string CreateBuilder(const std::string& eventId) override { return "{"; }
  void CompleteBuilder(std::string& builder) override { builder += '}'; }
  void SendEvent(const std::string& eventId, const Parameters& parameters) override;
  void LogToFirebase(const std::string& text) override;
  void SetFirebaseCustomValue(const std::string& key, const std::string& value) override;
};

class CorvaLuneAnalytics {
 public:
  static constexpr char Tag[] = "[analytics]";

  static CorvaLuneAnalytics Create(std::string eventId) { return CorvaLuneAnalytics(std::move(eventId)); }
  template <class T>
  static CorvaLuneAnalytics Create(const T& eventId) {
    return Create(std::string(Text(eventId)));
  }

  // Numbers, truth values and characters go unquoted in lower case; anything else as an escaped JSON string.
  // Throws std::invalid_argument for a null key.
  template <class T>
  CorvaLuneAnalytics& AddParam(const char* key, const T& value) {
    if (!key) throw std::invalid_argument("key");
    return Append(key, FormatValue(value), Text(value));
  }
  CorvaLuneAnalytics& AddParam(const std::string& key, const std::string& value) {
    return AddParam(key.c_str(), value);
  }
  // Drops tab, line feed, form feed, carriage return and quotation mark from the value first.
  CorvaLuneAnalytics& AddParamWithValidation(const char* key, std::string value);
  // A value that is JSON already; nothing is added for none or an empty one.
  CorvaLuneAnalytics& AddJson(const char* key, const std::optional<std::string>& json);
  void Send(bool withConsentParams);

  const std::string& EventId() const { return _eventId; }
  // Each key with its value's text, in the order added.
  const std::vector<std::pair<std::string, std::string>>& Parameters() const { return m_parameters; }

  static void SendEvent(const std::string& eventId, const std::string& json, bool withConsentParams);
  static void SendEvent(const std::string& eventId, const IAnalytics::Parameters& parameters);
  static void SetCommonParam(const std::string& key, const std::string& value);
  static void RemoveCommonParam(const std::string& key);
  static void SetFirebaseCustomValue(const std::string& key, const std::string& value);
  static void LogToFirebase(const std::string& text);
  static std::optional<std::string> DictionaryToJson(const IAnalytics::Parameters& parameters);
  static std::string FormatValue(const std::string& key, const std::string& formattedValue, bool commaRequired);
  static bool IsSpecialChar(char character);

  // A value as the entry writes it.
  template <class T>
    requires std::integral<T> || std::floating_point<T>
  static std::string FormatValue(const T& value) {
    return Lower(Text(value));
  }
  static std::string FormatValue(const std::string& value) { return '"' + Escape(value) + '"'; }
  static std::string FormatValue(const char* value) { return value ? FormatValue(std::string(value)) : "\"\""; }
  template <NamedEnum E>
  static std::string FormatValue(E value) {
    return FormatValue(EnumName(value));
  }

 private:
  explicit CorvaLuneAnalytics(std::string eventId) : _eventId(std::move(eventId)) {}

  static IAnalytics& Implementation();
  static inline std::unique_ptr<IAnalytics> _Implementation;  // Made on first use.
  static std::string Escape(const std::string& text);

  template <class T>
    requires std::integral<T> || std::floating_point<T>
  static std::string Text(const T& value) {
    if constexpr (std::same_as<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::same_as<T, char>) {
      return std::string(1, value);
    } else if constexpr (std::floating_point<T>) {
      // Each width in its own shortest form, so a float's 1.1 stays 1.1.
      return std::same_as<T, float> ? InvariantNumber(static_cast<float>(value))
                                    : InvariantNumber(static_cast<double>(value));
    } else {
      return std::to_string(value);
    }
  }
  static std::string Text(const std::string& value) { return value; }
  static std::string Text(const char* value) { return value ? value : ""; }
  template <NamedEnum E>
  static std::string Text(E value) {
    return EnumName(value);
  }
  static std::string Lower(std::string text);
  static std::string InvariantNumber(double value);
  static std::string InvariantNumber(float value);

  CorvaLuneAnalytics& Append(const std::string& key, const std::string& formatted, std::string text);

  std::string _eventId;
  std::optional<std::string> _builder;
  std::vector<std::pair<std::string, std::string>> m_parameters;
};

}  // namespace dotloom
