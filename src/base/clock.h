// The wall clock and the time zone, which tests and the driver can replace. Safe on any thread.
#pragma once

#include <atomic>
#include <functional>

#include "base/date_time.h"

namespace dotloom {

namespace Clock {

DateTime UtcNow();
DateTime Now();
DateTime Today();
// How far local time is ahead of UTC at an instant.
TimeSpan UtcOffset(DateTime utc);

// An empty function puts the system's back. These are called under a lock, and so must not ask the clock themselves.
void SetSource(std::function<DateTime()> utcNow);
void SetTimeZone(std::function<TimeSpan(DateTime utc)> offsetAt);

}  // namespace Clock

// While it lives, it is the clock: it stands still until moved, in a zone with a fixed offset.
class ManualClock {
 public:
  explicit ManualClock(DateTime utc, TimeSpan utcOffset = {});
  ~ManualClock();

  void Set(DateTime utc) { m_ticks = utc.Ticks(); }
  void Advance(TimeSpan span) { m_ticks += span.Ticks(); }

 private:
  std::atomic<int64_t> m_ticks;
};

}  // namespace dotloom
