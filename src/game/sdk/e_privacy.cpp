/*
 * Passes the consent module's e-privacy state to the app and the player's actions back to it.
 * Questions and clicks go straight down as native calls, while changes come up as dispatcher
 * messages, are turned into a state and leave through the PrivacyPendingChange event. EPrivacy
 * makes its platform implementation on first need and keeps it from then on.
 */
#include "game/sdk/e_privacy.h"

#include <fmt/format.h>

#include <regex>

#include "base/json.h"
#include "base/strings.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {
namespace {
constexpr char kPendingChange[] = "EPrivacyPendingChange";
constexpr char kListenerTag[] = "EPrivacyAndroid";
}  // namespace

EPrivacyState EPrivacyAndroid::ToState(int value) {
  if (value == 0) return EPrivacyState::Notification;
  if (value == 1) return EPrivacyState::Popup;
  return EPrivacyState::None;
}

void EPrivacyAndroid::Initialize() {
  // The listener is registered before the subscription, so a change reported right away already
  // finds it.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  TernNativeAndroid::CallStatic(AndroidModule::Consent, Methods::SubscribeOnEPrivacyChange, false);
}

EPrivacyState EPrivacyAndroid::IsEPrivacyNeedToShow() {
  return ToState(TernNativeAndroid::CallStatic<int>(AndroidModule::Consent, Methods::IsEPrivacyNeedToShow, false));
}

void EPrivacyAndroid::SeeMoreClick() {
  TernNativeAndroid::CallStatic(AndroidModule::Consent, Methods::EPrivacySeeMore, false);
}
void EPrivacyAndroid::SkipClick() {
  TernNativeAndroid::CallStatic(AndroidModule::Consent, Methods::EPrivacySkip, false);
}
void EPrivacyAndroid::AcceptClick() {
  TernNativeAndroid::CallStatic(AndroidModule::Consent, Methods::EPrivacyAccept, false);
}
void EPrivacyAndroid::Impression() {
  TernNativeAndroid::CallStatic(AndroidModule::Consent, Methods::EPrivacyImpression, false);
}

// Messages with another name are ignored. A missing needToShow is read as 0, so {"needToShow":1}
// reports Popup and {} reports Notification.
void EPrivacyAndroid::OnMessage(const std::string& message, const std::string& data) {
  if (message != kPendingChange) return;
  const Json change = ParseJson(data);  // The "frequency" member is not used.
  if (m_callback) m_callback(ToState(GetMember<int>(change, "needToShow").value_or(0)));
}

std::unique_ptr<IEPrivacyImplementation> EPrivacyFactory::GetImplementation(Action<EPrivacyState> callback) {
  return GetAndroid(std::move(callback));
}

std::unique_ptr<IEPrivacyImplementation> EPrivacyFactory::GetAndroid(Action<EPrivacyState> callback) {
  return std::make_unique<EPrivacyAndroid>(std::move(callback));
}

// Belongs before the other calls: it subscribes to changes only when it makes the implementation
// itself, and a repeated call does nothing.
void EPrivacy::Initialize() {
  if (m_implementation) return;
  m_implementation = EPrivacyFactory::GetImplementation(Bind(this, &EPrivacy::OnEPrivacyPendingChange));
  m_implementation->Initialize();
}

// Makes the implementation without subscribing, which is enough for questions and clicks.
IEPrivacyImplementation& EPrivacy::Implementation() {
  if (!m_implementation) {
    m_implementation = EPrivacyFactory::GetImplementation(Bind(this, &EPrivacy::OnEPrivacyPendingChange));
  }
  return *m_implementation;
}

void EPrivacy::OnEPrivacyPendingChange(EPrivacyState state) {
  if (PrivacyPendingChange.HasListeners()) PrivacyPendingChange.Raise(state);
}

// The keys come in the order of urls, duplicates included.
std::vector<std::string> TernTextWithLinks::Urls() const {
  std::vector<std::string> keys;
  for (const TernUrl& url : urls) keys.push_back(url.key);
  return keys;
}

std::string TernTextWithLinks::Message() const {
  std::string text = message;
  // Each pass works on the text left by the one before, so the order of urls matters when values
  // overlap. With the message "Read the Terms" and the value " Terms ", trimming comes first and
  // the result is "Read the <a>Terms</a>".
  for (const TernUrl& url : urls) {
    const std::string value(Trim(url.value));
    text = std::regex_replace(text, std::regex(value), fmt::format("<a>{}</a>", value),
                              std::regex_constants::format_first_only);
  }
  return text;
}

}  // namespace dotloom
