// The consent module's e-privacy notice: whether one is due and in which form, and the player's four actions on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "base/event.h"

namespace dotloom {

enum class EPrivacyState : int32_t { None, Notification, Popup };
DOTLOOM_ENUM_NAMES(EPrivacyState, None, Notification, Popup)

class IEPrivacyImplementation {
 public:
  virtual ~IEPrivacyImplementation() = default;
  virtual void Initialize() = 0;
  virtual EPrivacyState IsEPrivacyNeedToShow() = 0;
  virtual void SeeMoreClick() = 0;
  virtual void SkipClick() = 0;
  virtual void AcceptClick() = 0;
  virtual void Impression() = 0;
};

class EPrivacyAndroid : public IEPrivacyImplementation, public Object {
 public:
  enum class Methods : int32_t {
    SubscribeOnEPrivacyChange,
    IsEPrivacyNeedToShow,
    EPrivacySeeMore,
    EPrivacySkip,
    EPrivacyAccept,
    EPrivacyImpression,
  };
  explicit EPrivacyAndroid(Action<EPrivacyState> callback) : m_callback(std::move(callback)) {}
  void Initialize() override;
  EPrivacyState IsEPrivacyNeedToShow() override;
  void SeeMoreClick() override;
  void SkipClick() override;
  void AcceptClick() override;
  void Impression() override;

  // 0 is a notification, 1 a popup, anything else none.
  static EPrivacyState ToState(int value);

 private:
  void OnMessage(const std::string& message, const std::string& data);
  Action<EPrivacyState> m_callback;
};
DOTLOOM_ENUM_NAMES(EPrivacyAndroid::Methods, SubscribeOnEPrivacyChange, IsEPrivacyNeedToShow, EPrivacySeeMore,
                   EPrivacySkip, EPrivacyAccept, EPrivacyImpression)

namespace EPrivacyFactory {
std::unique_ptr<IEPrivacyImplementation> GetImplementation(Action<EPrivacyState> callback);
std::unique_ptr<IEPrivacyImplementation> GetAndroid(Action<EPrivacyState> callback);
}  // namespace EPrivacyFactory

// What the app may follow of the notice.
class IEPrivacy {
 public:
  virtual ~IEPrivacy() = default;
  Event<EPrivacyState> PrivacyPendingChange;
};

class EPrivacy : public Object, public IEPrivacy, public IEPrivacyImplementation {
 public:
  static constexpr char kLogTag[] = "[privacy]";

  void Initialize() override;
  EPrivacyState IsEPrivacyNeedToShow() override { return Implementation().IsEPrivacyNeedToShow(); }
  void SeeMoreClick() override { Implementation().SeeMoreClick(); }
  void SkipClick() override { Implementation().SkipClick(); }
  void AcceptClick() override { Implementation().AcceptClick(); }
  void Impression() override { Implementation().Impression(); }

 private:
  IEPrivacyImplementation& Implementation();
  void OnEPrivacyPendingChange(EPrivacyState state);
  std::unique_ptr<IEPrivacyImplementation> m_implementation;
};

struct TernUrl {
  std::string key;
  std::string value;
};

// A message with links: each url's value, read as a pattern, marks its first match with <a> tags.
class TernTextWithLinks {
 public:
  TernTextWithLinks() = default;
  explicit TernTextWithLinks(std::string message) : message(std::move(message)) {}

  std::vector<std::string> Urls() const;
  // Throws std::regex_error for a value that is no valid pattern.
  std::string Message() const;

  std::string message;
  std::vector<TernUrl> urls;
};

}  // namespace dotloom
