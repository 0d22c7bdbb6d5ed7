// Fills "{0}" patterns, such as those of the text tables. Patterns come from outside, so nothing here throws.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/date_time.h"
#include "base/enum_names.h"

namespace dotloom {

struct NumberMarks {
  std::string_view decimal = ".";
  std::string_view group = ",";
};

// Number formats are Dn (at least n digits), Fn (n decimals), Nn (the same, grouped), Xn (hexadecimal), or a picture
// such as "0.0#" or "#,##0". Halves round away from zero. Dates and time spans take their own patterns.
class FormatArgument {
 public:
  FormatArgument(std::string_view text) : m_value(std::string(text)) {}
  FormatArgument(const std::string& text) : m_value(text) {}
  FormatArgument(const char* text) : m_value(text ? text : "") {}
  FormatArgument(char letter) : m_value(std::string(1, letter)) {}
  FormatArgument(bool value) : m_value(value ? "True" : "False") {}
  FormatArgument(std::signed_integral auto number) : m_value(int64_t{number}) {}
  FormatArgument(std::unsigned_integral auto number) : m_value(uint64_t{number}) {}
  FormatArgument(float number) : m_value(number) {}
  FormatArgument(double number) : m_value(number) {}
  FormatArgument(DateTime date) : m_value(date) {}
  FormatArgument(TimeSpan span) : m_value(span) {}
  FormatArgument(NamedEnum auto value) : m_value(EnumName(value)) {}
  template <class T>
  FormatArgument(const std::optional<T>& value) : FormatArgument(value ? FormatArgument(*value) : FormatArgument("")) {}

  std::string ToText(std::string_view format, const NumberMarks& marks) const;

 private:
  std::variant<std::string, int64_t, uint64_t, float, double, DateTime, TimeSpan> m_value;
};

inline std::string ToText(const FormatArgument& value, std::string_view format = {}, const NumberMarks& marks = {}) {
  return value.ToText(format, marks);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments);

// An item is {index[,width][:format]}, and a doubled brace is one brace. Any other brace, and an item that has no
// argument, stays as it is.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... arguments) {
  return FormatList(pattern, std::initializer_list<FormatArgument>{FormatArgument(arguments)...});
}

}  // namespace dotloom
