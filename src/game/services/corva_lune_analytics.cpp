/*
 * Builds the JSON text of an analytics event and passes it to the Android side. Append adds one
 * pair at a time to a builder created on first need and also keeps the pair in a list; Send then
 * completes the text and hands it over, so parameters must be added before it. Other senders take
 * finished JSON or a dictionary and bypass the builder. All of them go through the one shared
 * object from Implementation(), whose methods become native calls chosen by name.
 */
#include "game/services/corva_lune_analytics.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
void AnalyticsAndroid::SetCommonParam(const std::string& key, const std::string& value) {
  NativeBridge::Call(_nativeClass, "AnalyticsSetProperty", key, value);
}

void AnalyticsAndroid::RemoveCommonParam(const std::string& key) {
  NativeBridge::Call(_nativeClass, "AnalyticsRemoveProperty", key);
}

void AnalyticsAndroid::SendEvent(const std::string& eventId, const std::string& json, bool withConsentParams) {
  if (withConsentParams) {
    // The consent module adds its own parameters and takes the event id alone.
    TernNativeAndroid::CallStatic(AndroidModule::Consent, "SendEventWithConsentParams", false, eventId);
    return;
  }
  NativeBridge::Call(_nativeClass, "AnalyticsSendEvent", eventId, json);
}

void AnalyticsAndroid::SendEvent(const std::string& eventId, const Parameters& parameters) {
  // DictionaryToJson gives nullopt for an empty dictionary; "{}" takes its place so that the
  // native method still receives a JSON object.
  NativeBridge::Call(_nativeClass, "AnalyticsSendEvent", eventId,
                     CorvaLuneAnalytics::DictionaryToJson(parameters).value_or("{}"));
}

void AnalyticsAndroid::LogToFirebase(const std::string& text) {
  TernNativeAndroid::CallStatic(AndroidModule::Crashlytics, "LogToFirebase", false, text);
}

void AnalyticsAndroid::SetFirebaseCustomValue(const std::string& key, const std::string& value) {
  TernNativeAndroid::CallStatic(AndroidModule::Crashlytics, "SetFirebaseCustomValue", false, key, value);
}

// Makes the Android implementation on the first call and returns the same object afterwards. One
// that is already in place is kept.
IAnalytics& CorvaLuneAnalytics::Implementation() {
  if (!_Implementation) _Implementation = std::make_unique<AnalyticsAndroid>();
  return *_Implementation;
}

// Names the characters that AddParamWithValidation removes. The backslash is not among them and
// stays in the value.
bool CorvaLuneAnalytics::IsSpecialChar(char character) {
  return character == '\t' || character == '\n' || character == '\f' || character == '\r' || character == '"';
}

// Works in one pass over the original text, so the backslashes it adds are not escaped again. A
// quote between two letters, three characters in all, comes out as four.
std::string CorvaLuneAnalytics::Escape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char character : text) {
    switch (character) {
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '"': escaped += "\\\""; break;
      case '\\': escaped += "\\\\"; break;
      default: escaped += character;
    }
  }
  return escaped;
}

std::string CorvaLuneAnalytics::Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::ranges::transform(text, text.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return text;
}

// Each width in its own shortest form.
std::string CorvaLuneAnalytics::InvariantNumber(double value) { return fmt::format("{}", value); }
// Widening to double first would show the rounding error: 0.1f gives 0.1 here but
// 0.10000000149011612 as a double.
std::string CorvaLuneAnalytics::InvariantNumber(float value) { return fmt::format("{}", value); }

// The value must already be valid JSON, with its quotes if it is text, and the key is written as
// it stands. Key number, value 3 and a required comma give ,"number":3.
std::string CorvaLuneAnalytics::FormatValue(const std::string& key, const std::string& formattedValue,
                                            bool commaRequired) {
  return fmt::format("{}\"{}\":{}", commaRequired ? "," : "", key, formattedValue);
}

CorvaLuneAnalytics& CorvaLuneAnalytics::Append(const std::string& key, const std::string& formatted, std::string text) {
  // Has to be read before the builder is created below: no builder means this is the first pair,
  // which takes no comma. Afterwards the answer would be true every time.
  const bool comma = _builder.has_value();
  if (!_builder) _builder = Implementation().CreateBuilder(_eventId);
  *_builder += FormatValue(key, formatted, comma);
  // The list keeps the plain text, while the builder got the formatted form.
  m_parameters.emplace_back(key, std::move(text));
  return *this;
}

CorvaLuneAnalytics& CorvaLuneAnalytics::AddParamWithValidation(const char* key, std::string value) {
  // Removes the characters instead of escaping them, so a quote between a and b leaves ab.
  std::erase_if(value, IsSpecialChar);
  return AddParam(key, value);
}

CorvaLuneAnalytics& CorvaLuneAnalytics::AddJson(const char* key, const std::optional<std::string>& json) {
  if (!key) throw std::invalid_argument("key");
  // Returns before Append, so an absent value creates no builder and leaves no stray comma.
  if (!json || json->empty()) return *this;
  // The text goes in without quotes or escaping, as a nested value, so it must be valid JSON or it
  // spoils the whole event.
  return Append(key, *json, *json);
}

void CorvaLuneAnalytics::Send(bool withConsentParams) {
  // An event without parameters has no builder yet, and one is needed for the text to be completed
  // and sent.
  if (!_builder) _builder = Implementation().CreateBuilder(_eventId);
  Implementation().CompleteBuilder(*_builder);
  SendEvent(_eventId, *_builder, withConsentParams);
}

void CorvaLuneAnalytics::SendEvent(const std::string& eventId, const std::string& json, bool withConsentParams) {
  Implementation().SendEvent(eventId, json, withConsentParams);
}

void CorvaLuneAnalytics::SendEvent(const std::string& eventId, const IAnalytics::Parameters& parameters) {
  Implementation().SendEvent(eventId, parameters);
}

void CorvaLuneAnalytics::SetCommonParam(const std::string& key, const std::string& value) {
  Implementation().SetCommonParam(key, value);
}

void CorvaLuneAnalytics::RemoveCommonParam(const std::string& key) { Implementation().RemoveCommonParam(key); }

void CorvaLuneAnalytics::SetFirebaseCustomValue(const std::string& key, const std::string& value) {
  Implementation().SetFirebaseCustomValue(key, value);
}

void CorvaLuneAnalytics::LogToFirebase(const std::string& text) { Implementation().LogToFirebase(text); }

std::optional<std::string> CorvaLuneAnalytics::DictionaryToJson(const IAnalytics::Parameters& parameters) {
  // Lets the caller choose what an empty dictionary should look like.
  if (parameters.empty()) return std::nullopt;
  std::string json = "{";
  bool comma = false;
  for (const auto& [key, value] : parameters) {
    // Each value passes through WithoutCredentials before it is formatted; keys do not. The
    // exchange returns the old value of comma, false for the first pair and true from then on, so
    // commas stand only between pairs.
    json += FormatValue(key, FormatValue(WithoutCredentials(value)), std::exchange(comma, true));
  }
  return json + '}';
}

}  // namespace dotloom
