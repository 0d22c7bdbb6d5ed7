// Builds an event of the SDK's own analytics, parameter by parameter.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dotloom {

class CorvaLuneAnalytics {
 public:
  static CorvaLuneAnalytics Create(std::string eventId) { return CorvaLuneAnalytics(std::move(eventId)); }

  CorvaLuneAnalytics& AddParam(std::string key, std::string value) {
    m_parameters.emplace_back(std::move(key), std::move(value));
    return *this;
  }

  void Send(bool withConsentParameters) {
    // PENDING: hand the event and its parameters, in order, to the SDK's analytics.
  }

  const std::string& EventId() const { return m_eventId; }
  const std::vector<std::pair<std::string, std::string>>& Parameters() const { return m_parameters; }

 private:
  explicit CorvaLuneAnalytics(std::string eventId) : m_eventId(std::move(eventId)) {}

  std::string m_eventId;
  std::vector<std::pair<std::string, std::string>> m_parameters;
};

}  // namespace dotloom
