#include "base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "base/clock.h"

namespace dotloom {
namespace {

namespace chrono = std::chrono;

constexpr int kLastYear = 9999;
constexpr int kMonthsPerYear = 12;
constexpr int kDaysPerWeek = 7;
constexpr int64_t kUnixEpochDay = 719'162;
constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;
constexpr int kKindShift = 62;

void Require(bool inRange) {
  if (!inRange) throw std::out_of_range("A date or a length of time is out of range");
}

TimeSpan Scaled(double count, int64_t unit) {
  // Extended precision keeps whole counts exact over the full range.
  const long double ticks = std::round(static_cast<long double>(count) * unit);
  Require(std::abs(ticks) < 0x1p63L);
  return TimeSpan(static_cast<int64_t>(ticks));
}

chrono::year_month_day Civil(int64_t ticks) {
  return chrono::sys_days(chrono::days(ticks / kTicksPerDay - kUnixEpochDay));
}

DateTime Clamped(int64_t ticks, DateTimeKind kind) { return DateTime(std::clamp<int64_t>(ticks, 0, kMaxTicks), kind); }

}  // namespace

TimeSpan TimeSpan::FromDays(double days) { return Scaled(days, kTicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return Scaled(hours, kTicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Scaled(minutes, kTicksPerMinute); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return Scaled(seconds, kTicksPerSecond); }
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) { return Scaled(milliseconds, kTicksPerMillisecond); }

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  int64_t sum = 0;
  Require(!__builtin_add_overflow(m_ticks, other.m_ticks, &sum));
  return TimeSpan(sum);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
  int64_t difference = 0;
  Require(!__builtin_sub_overflow(m_ticks, other.m_ticks, &difference));
  return TimeSpan(difference);
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : m_ticks(ticks), m_kind(kind) {
  Require(ticks >= 0 && ticks <= kMaxTicks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : m_kind(kind) {
  Require(IsValidDate(year, month, day));
  Require(hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60);
  const int64_t days = chrono::sys_days(chrono::year(year) / month / day).time_since_epoch().count() + kUnixEpochDay;
  m_ticks = days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
}

DateTime DateTime::Max() { return DateTime(kMaxTicks); }
DateTime DateTime::UnixEpoch() { return DateTime(kUnixEpochDay * kTicksPerDay, DateTimeKind::Utc); }
DateTime DateTime::FromUnixSeconds(int64_t seconds) { return UnixEpoch().AddSeconds(static_cast<double>(seconds)); }
int64_t DateTime::ToUnixSeconds() const {
  return ToUtc().m_ticks / kTicksPerSecond - UnixEpoch().m_ticks / kTicksPerSecond;
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= kLastYear && month >= 1 && month <= kMonthsPerYear && day >= 1 &&
         day <= DaysInMonth(year, month);
}

int DateTime::DaysInMonth(int year, int month) {
  Require(year >= 1 && year <= kLastYear && month >= 1 && month <= kMonthsPerYear);
  return static_cast<unsigned>((chrono::year(year) / month / chrono::last).day());
}

int DateTime::Year() const { return static_cast<int>(Civil(m_ticks).year()); }
int DateTime::Month() const { return static_cast<unsigned>(Civil(m_ticks).month()); }
int DateTime::Day() const { return static_cast<unsigned>(Civil(m_ticks).day()); }

// The first day of year 1 was a Monday.
DayOfWeek DateTime::Weekday() const { return static_cast<DayOfWeek>((m_ticks / kTicksPerDay + 1) % kDaysPerWeek); }

DateTime DateTime::AddMonths(int months) const {
  const int64_t index = int64_t{Year()} * kMonthsPerYear + Month() - 1 + months;
  const int year = static_cast<int>(index / kMonthsPerYear);
  const int month = static_cast<int>(index % kMonthsPerYear) + 1;
  return DateTime(year, month, std::min(Day(), DaysInMonth(year, month)), 0, 0, 0, m_kind) + TimeOfDay();
}

DateTime DateTime::ToLocal() const {
  if (m_kind == DateTimeKind::Local) return *this;
  return Clamped(m_ticks + Clock::UtcOffset(WithKind(DateTimeKind::Utc)).Ticks(), DateTimeKind::Local);
}

DateTime DateTime::ToUtc() const {
  if (m_kind == DateTimeKind::Utc) return *this;
  // The offset depends on the answer, so a first guess picks the side of any daylight-saving change.
  const DateTime guess = Clamped(m_ticks - Clock::UtcOffset(WithKind(DateTimeKind::Utc)).Ticks(), DateTimeKind::Utc);
  return Clamped(m_ticks - Clock::UtcOffset(guess).Ticks(), DateTimeKind::Utc);
}

int DateTime::ToDayNumber() const { return (Year() * 100 + Month()) * 100 + Day(); }

std::optional<DateTime> DateTime::FromDayNumber(int number) {
  const int year = number / 10'000, month = number / 100 % 100, day = number % 100;
  if (!IsValidDate(year, month, day)) return std::nullopt;
  return DateTime(year, month, day);
}

int64_t DateTime::ToPacked() const { return m_ticks | static_cast<int64_t>(m_kind) << kKindShift; }

std::optional<DateTime> DateTime::FromPacked(int64_t packed) {
  const int64_t ticks = packed & ((int64_t{1} << kKindShift) - 1);
  if (ticks > kMaxTicks) return std::nullopt;
  // Other writers use the fourth value for a local time in the hour that repeats.
  const auto kind = static_cast<DateTimeKind>(static_cast<uint64_t>(packed) >> kKindShift);
  return DateTime(ticks, std::min(kind, DateTimeKind::Local));
}

}  // namespace dotloom
