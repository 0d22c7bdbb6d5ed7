// Dates and lengths of time in ticks of 100 ns, and their text forms. The current time is in base/clock.h.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dotloom {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

// Whatever would not fit throws std::out_of_range.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}

  // Rounded to the nearest tick.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);

  constexpr int64_t Ticks() const { return m_ticks; }
  // The parts, each with the sign of the whole.
  int Days() const { return static_cast<int>(m_ticks / kTicksPerDay); }
  int Hours() const { return static_cast<int>(m_ticks % kTicksPerDay / kTicksPerHour); }
  int Minutes() const { return static_cast<int>(m_ticks % kTicksPerHour / kTicksPerMinute); }
  int Seconds() const { return static_cast<int>(m_ticks % kTicksPerMinute / kTicksPerSecond); }

  double TotalDays() const { return static_cast<double>(m_ticks) / kTicksPerDay; }
  double TotalSeconds() const { return static_cast<double>(m_ticks) / kTicksPerSecond; }

  // "[-][d.]hh:mm:ss[.fffffff]", or a pattern of d, h, m, s and f runs with \ before a literal, which has no sign.
  std::string ToString(std::string_view pattern = {}) const;
  // The form that ToString() gives; the seconds may be left out, and a bare number is days.
  static std::optional<TimeSpan> Parse(std::string_view text);

  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;
  TimeSpan operator-() const { return TimeSpan() - *this; }
  TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
  TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
  auto operator<=>(const TimeSpan&) const = default;

 private:
  int64_t m_ticks = 0;
};

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// Patterns are runs of y, M, d, H, h, m, s, f, t and K; anything else, and what is quoted or follows \, stands for
// itself.
namespace DatePattern {
inline constexpr std::string_view kGeneral = "MM/dd/yyyy HH:mm:ss";
inline constexpr std::string_view kRoundTrip = "yyyy-MM-ddTHH:mm:ss.fffffffK";  // Also called "o".
inline constexpr std::string_view kHttp = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";    // Also called "r". Give it UTC.
}  // namespace DatePattern

// A reading of a clock in the years 1 to 9999; anything outside throws std::out_of_range. Comparing and subtracting
// look at the reading alone, not at the kind.
class DateTime {
 public:
  constexpr DateTime() = default;
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           DateTimeKind kind = DateTimeKind::Unspecified);

  static constexpr DateTime Min() { return {}; }
  static DateTime Max();
  static DateTime UnixEpoch();
  static DateTime FromUnixSeconds(int64_t seconds);
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  int64_t Ticks() const { return m_ticks; }
  DateTimeKind Kind() const { return m_kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return TimeOfDay().Hours(); }
  int Second() const { return TimeOfDay().Seconds(); }
  DayOfWeek Weekday() const;
  TimeSpan TimeOfDay() const { return TimeSpan(m_ticks % kTicksPerDay); }
  DateTime Date() const { return *this - TimeOfDay(); }

  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddMinutes(double minutes) const { return *this + TimeSpan::FromMinutes(minutes); }
  DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
  DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }
  // A day that the new month lacks becomes its last.
  DateTime AddMonths(int months) const;

  // An unspecified reading is taken to be of the other kind. The result stops at Min and Max.
  DateTime ToLocal() const;
  DateTime ToUtc() const;
  DateTime WithKind(DateTimeKind kind) const { return DateTime(m_ticks, kind); }
  int64_t ToUnixSeconds() const;

  // The date as the number yyyyMMdd.
  int ToDayNumber() const;
  static std::optional<DateTime> FromDayNumber(int number);
  // The ticks with the kind in the top two bits.
  int64_t ToPacked() const;
  static std::optional<DateTime> FromPacked(int64_t packed);

  std::string ToString(std::string_view pattern = DatePattern::kGeneral) const;
  // Reads the general, ISO 8601 and HTTP forms. A text that names its zone comes back as local time.
  static std::optional<DateTime> Parse(std::string_view text);
  static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

  DateTime operator+(TimeSpan span) const { return DateTime((TimeSpan(m_ticks) + span).Ticks(), m_kind); }
  DateTime operator-(TimeSpan span) const { return *this + -span; }
  TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  bool operator==(DateTime other) const { return m_ticks == other.m_ticks; }
  std::strong_ordering operator<=>(DateTime other) const { return m_ticks <=> other.m_ticks; }

 private:
  int64_t m_ticks = 0;
  DateTimeKind m_kind = DateTimeKind::Unspecified;
};

}  // namespace dotloom
