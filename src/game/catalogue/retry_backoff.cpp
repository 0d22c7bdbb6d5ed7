/*
 * Counts the consecutive failures of each request key and works out when the next attempt is due.
 * Failed and Succeeded report outcomes; MayTry and GaveUp only read them.
 */
#include "game/catalogue/retry_backoff.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace dotloom {

float RetryBackoff::PauseAfter(int failures) {
  if (failures <= 0) return 0;
  // Failures 1 to 4 give 2, 4, 8 and 16 seconds; the ninth would give 512 and is cut to 300. The
  // inner limit keeps the exponent small for huge counts.
  return std::min(kLongestPause, kFirstPause * std::exp2(static_cast<float>(std::min(failures, 30) - 1)));
}

bool RetryBackoff::MayTry(std::string_view key) const {
  const auto found = m_failures.find(key);
  if (found == m_failures.end()) return true;
  return found->second.count < kMostFailures && Time::UnscaledNow() >= found->second.retryAt;
}

bool RetryBackoff::GaveUp(std::string_view key) const {
  const auto found = m_failures.find(key);
  return found != m_failures.end() && found->second.count >= kMostFailures;
}

void RetryBackoff::Failed(std::string_view key) {
  auto found = m_failures.find(key);
  if (found == m_failures.end()) found = m_failures.emplace(std::string(key), Failures()).first;
  Failures& failures = found->second;
  // Counted before the pause is computed, so a first failure gives the pause for 1.
  ++failures.count;
  failures.retryAt = Time::UnscaledNow() + PauseAfter(failures.count);
}

void RetryBackoff::Succeeded(std::string_view key) {
  if (const auto found = m_failures.find(key); found != m_failures.end()) m_failures.erase(found);
}

RetryBackoff& ContentRetries() { return PerProcess<RetryBackoff, Outlives::Statics, Resets::WithWorld>(); }

}  // namespace dotloom
