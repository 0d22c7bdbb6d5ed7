// The text forms of DateTime and TimeSpan.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/strings.h"

namespace dotloom {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 2> kHalfDayNames = {"AM", "PM"};
constexpr int kShortName = 3;  // A run of this length is a name cut to as many letters; a longer one is the full name.
constexpr int kFractionDigits = 7;
constexpr int kHoursPerHalfDay = 12;
constexpr int kLargestOffsetHours = 14;
constexpr int kTwoDigitYearPivot = 50;

// What Parse tries: each date with each time.
constexpr std::string_view kDateForms[] = {"M/d/yyyy",        "yyyy-M-d",   "yyyy/M/d",
                                           "ddd, d MMM yyyy", "d MMM yyyy", "dddd, d-MMM-yy"};
constexpr std::string_view kTimeForms[] = {" H:m:sFK", "TH:m:sFK", " H:mK", "TH:mK", " h:m:s tt", " h:m tt", ""};

// A run of one pattern letter, or with a count of 0 a literal character.
struct Token {
  char letter;
  int count;
};

std::vector<Token> Tokenize(std::string_view pattern, std::string_view letters) {
  if (pattern == "o" || pattern == "O") pattern = DatePattern::kRoundTrip;
  if (pattern == "r" || pattern == "R") pattern = DatePattern::kHttp;
  std::vector<Token> tokens;
  bool quoted = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      tokens.push_back({pattern[++i], 0});
    } else if (quoted || letters.find(c) == letters.npos) {
      tokens.push_back({c, 0});
    } else {
      const size_t end = std::min(pattern.find_first_not_of(c, i), pattern.size());
      tokens.push_back({c, static_cast<int>(end - i)});
      i = end - 1;
    }
  }
  return tokens;
}

std::string Padded(int value, int width) { return fmt::format("{:0{}}", std::abs(value), width); }

std::string_view NameFor(std::string_view name, int count) {
  return count == kShortName ? name.substr(0, count) : name;
}

std::string SpanField(TimeSpan span, Token token) {
  if (token.count == 0) return {token.letter};
  switch (token.letter) {
    case 'd': return Padded(span.Days(), token.count);
    case 'm': return Padded(span.Minutes(), token.count);
    case 's': return Padded(span.Seconds(), token.count);
    case 'f': return Padded(span.Ticks() % kTicksPerSecond, kFractionDigits).substr(0, token.count);
    default: return Padded(span.Hours(), token.count);
  }
}

std::string ZoneText(DateTime date) {
  if (date.Kind() != DateTimeKind::Local) return date.Kind() == DateTimeKind::Utc ? "Z" : "";
  const TimeSpan offset = date - date.ToUtc();
  return (offset < TimeSpan() ? "-" : "+") + offset.ToString("hh:mm");
}

std::string DateField(DateTime date, Token token) {
  const auto [letter, count] = token;
  if (count == 0) return {letter};
  const bool named = count >= kShortName;
  switch (letter) {
    case 'y': return Padded(count <= 2 ? date.Year() % 100 : date.Year(), count);
    case 'M': return named ? std::string(NameFor(kMonthNames[date.Month() - 1], count)) : Padded(date.Month(), count);
    case 'd':
      return named ? std::string(NameFor(kDayNames[static_cast<int>(date.Weekday())], count))
                   : Padded(date.Day(), count);
    case 'h': return Padded((date.Hour() + kHoursPerHalfDay - 1) % kHoursPerHalfDay + 1, count);
    case 't': return std::string(kHalfDayNames[date.Hour() / kHoursPerHalfDay].substr(0, count));
    case 'K': return ZoneText(date);
    default: return SpanField(date.TimeOfDay(), token);
  }
}

// Takes pieces off the front of a text, and remembers whether all were there.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : m_rest(text) {}

  bool Finished() const { return m_ok && m_rest.empty(); }
  void Require(bool condition) { m_ok = m_ok && condition; }
  bool AtDigit() const { return !m_rest.empty() && IsAsciiDigit(m_rest[0]); }

  bool Skip(std::string_view literal) {
    if (!EqualsIgnoreCase(m_rest.substr(0, literal.size()), literal)) return false;
    m_rest.remove_prefix(literal.size());
    return true;
  }

  int Number(int fewestDigits, int mostDigits) {
    constexpr int kDigitsThatFit = 9;
    int value = 0, digits = 0;
    for (; digits < std::min(mostDigits, kDigitsThatFit) && AtDigit(); ++digits) value = value * 10 + TakeDigit();
    Require(digits >= fewestDigits);
    return value;
  }

  // The digits after a decimal point, in ticks.
  int64_t Fraction() {
    Require(AtDigit());
    int64_t ticks = 0;
    for (int64_t unit = kTicksPerSecond / 10; AtDigit(); unit /= 10) ticks += unit * TakeDigit();
    return ticks;
  }

  int Name(std::span<const std::string_view> names, int count) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (Skip(NameFor(names[i], count))) return static_cast<int>(i);
    }
    Require(false);
    return 0;
  }

  std::optional<TimeSpan> Zone() {
    Skip(" ");
    if (Skip("Z") || Skip("GMT") || Skip("UTC")) return TimeSpan();
    const int sign = Skip("+") ? 1 : Skip("-") ? -1 : 0;
    if (sign == 0) return std::nullopt;
    const int hours = Number(2, 2);
    const int minutes = Skip(":") || AtDigit() ? Number(2, 2) : 0;
    Require(hours <= kLargestOffsetHours && minutes < 60);
    return TimeSpan(sign * (hours * kTicksPerHour + minutes * kTicksPerMinute));
  }

 private:
  int TakeDigit() {
    const int digit = m_rest[0] - '0';
    m_rest.remove_prefix(1);
    return digit;
  }

  std::string_view m_rest;
  bool m_ok = true;
};

struct DateFields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;
  std::optional<TimeSpan> offset;

  // F is an optional fraction with its point.
  void Read(Scanner& in, Token token) {
    const auto [letter, count] = token;
    if (count == 0) return in.Require(in.Skip({&token.letter, 1}));
    const auto number = [&] { return in.Number(token.count, std::max(token.count, 2)); };
    switch (letter) {
      case 'y':
        year = number();
        if (count <= 2) year += year < kTwoDigitYearPivot ? 2000 : 1900;
        break;
      case 'M': month = count >= kShortName ? in.Name(kMonthNames, count) + 1 : number(); break;
      case 'd':
        if (count >= kShortName) in.Name(kDayNames, count);
        if (count < kShortName) day = number();
        break;
      case 'm': minute = number(); break;
      case 's': second = number(); break;
      case 'f': fraction = in.Fraction(); break;
      case 'F': fraction = in.Skip(".") ? in.Fraction() : 0; break;
      case 't':
        in.Require(hour <= kHoursPerHalfDay);
        hour = hour % kHoursPerHalfDay + in.Name(kHalfDayNames, count) * kHoursPerHalfDay;
        break;
      case 'K': offset = in.Zone(); break;
      default: hour = number();
    }
  }

  std::optional<DateTime> Build() const {
    if (!DateTime::IsValidDate(year, month, day) || hour >= 24 || minute >= 60 || second >= 60) return std::nullopt;
    const DateTime reading = DateTime(year, month, day, hour, minute, second) + TimeSpan(fraction);
    if (!offset) return reading;
    const int64_t utc = std::clamp<int64_t>(reading.Ticks() - offset->Ticks(), 0, DateTime::Max().Ticks());
    return DateTime(utc, DateTimeKind::Utc).ToLocal();
  }
};

}  // namespace

std::string TimeSpan::ToString(std::string_view pattern) const {
  if (pattern.empty()) {
    return ToString(fmt::format("{}{}hh:mm:ss{}", m_ticks < 0 ? "-" : "", Days() ? "d." : "",
                                m_ticks % kTicksPerSecond ? ".fffffff" : ""));
  }
  std::string text;
  for (const Token token : Tokenize(pattern, "dhmsf")) text += SpanField(*this, token);
  return text;
}

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  constexpr int kDayDigits = 7;
  Scanner in(Trim(text));
  const int sign = in.Skip("-") ? -1 : 1;
  int days = in.Number(1, kDayDigits), hours = 0, minutes = 0, seconds = 0;
  int64_t fraction = 0;
  if (!in.Finished()) {
    hours = in.Skip(".") ? in.Number(1, 2) : std::exchange(days, 0);
    in.Require(in.Skip(":"));
    minutes = in.Number(1, 2);
    if (in.Skip(":")) {
      seconds = in.Number(1, 2);
      if (in.Skip(".")) fraction = in.Fraction();
    }
  }
  if (!in.Finished() || hours >= 24 || minutes >= 60 || seconds >= 60) return std::nullopt;
  return TimeSpan(sign * (days * kTicksPerDay + hours * kTicksPerHour + minutes * kTicksPerMinute +
                          seconds * kTicksPerSecond + fraction));
}

std::string DateTime::ToString(std::string_view pattern) const {
  std::string text;
  for (const Token token : Tokenize(pattern.empty() ? DatePattern::kGeneral : pattern, "yMdHhmsftK"))
    text += DateField(*this, token);
  return text;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
  Scanner in(text);
  DateFields fields;
  for (const Token token : Tokenize(pattern, "yMdHhmsfFtK")) fields.Read(in, token);
  return in.Finished() ? fields.Build() : std::nullopt;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  for (const std::string_view date : kDateForms) {
    for (const std::string_view time : kTimeForms) {
      if (const auto parsed = ParseExact(Trim(text), std::string(date).append(time))) return parsed;
    }
  }
  return std::nullopt;
}

}  // namespace dotloom
