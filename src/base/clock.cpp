#include "base/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace dotloom {
namespace {

std::mutex g_mutex;
std::function<DateTime()> g_source;
std::function<TimeSpan(DateTime)> g_timeZone;

DateTime SystemUtcNow() {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, kTicksPerSecond>>;
  const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  return DateTime::UnixEpoch() + TimeSpan(sinceEpoch.count());
}

TimeSpan SystemUtcOffset(DateTime utc) {
  const std::time_t seconds = (utc - DateTime::UnixEpoch()).Ticks() / kTicksPerSecond;
  std::tm local{};
  if (!::localtime_r(&seconds, &local)) return {};
  // Zones had offsets with seconds in the past, which no text form of a date can carry.
  return TimeSpan(local.tm_gmtoff * kTicksPerSecond / kTicksPerMinute * kTicksPerMinute);
}

}  // namespace

DateTime Clock::UtcNow() {
  const std::scoped_lock lock(g_mutex);
  return g_source ? g_source().WithKind(DateTimeKind::Utc) : SystemUtcNow();
}

DateTime Clock::Now() { return UtcNow().ToLocal(); }
DateTime Clock::Today() { return Now().Date(); }

TimeSpan Clock::UtcOffset(DateTime utc) {
  const std::scoped_lock lock(g_mutex);
  return g_timeZone ? g_timeZone(utc) : SystemUtcOffset(utc);
}

void Clock::SetSource(std::function<DateTime()> utcNow) {
  const std::scoped_lock lock(g_mutex);
  g_source = std::move(utcNow);
}

void Clock::SetTimeZone(std::function<TimeSpan(DateTime)> offsetAt) {
  const std::scoped_lock lock(g_mutex);
  g_timeZone = std::move(offsetAt);
}

ManualClock::ManualClock(DateTime utc, TimeSpan utcOffset) : m_ticks(utc.Ticks()) {
  Clock::SetSource([this] { return DateTime(m_ticks.load()); });
  Clock::SetTimeZone([utcOffset](DateTime) { return utcOffset; });
}

ManualClock::~ManualClock() {
  Clock::SetSource({});
  Clock::SetTimeZone({});
}

}  // namespace dotloom
