#include "base/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/strings.h"
#include "base/utf8.h"

namespace dotloom {
namespace {

constexpr size_t kGroupSize = 3;
constexpr size_t kDefaultDecimals = 2;

// A number as decimal digits, so that rounding sees 2.675 and not the binary fraction just below it.
struct Decimal {
  bool negative = false;
  std::string whole, fraction;

  template <class Number>
  explicit Decimal(Number number) {
    char buffer[400];  // The longest double written without an exponent.
    char* end = nullptr;
    if constexpr (std::is_integral_v<Number>) {
      end = std::to_chars(buffer, std::end(buffer), number).ptr;
    } else {
      end = std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed).ptr;
    }
    negative = buffer[0] == '-';
    const auto parts = Split({buffer + negative, end}, '.');
    whole = parts[0];
    if (parts.size() > 1) fraction = parts[1];
  }

  void Round(size_t decimals) {
    bool carry = fraction.size() > decimals && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    for (std::string* digits : {&fraction, &whole}) {
      for (auto digit = digits->rbegin(); carry && digit != digits->rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
      }
    }
    if (carry) whole.insert(0, "1");
  }
};

struct NumberShape {
  size_t fewestDigits = 1, fewestDecimals = 0, mostDecimals = 0;
  bool grouped = false;
  std::string_view prefix, suffix;
};

std::optional<NumberShape> ParsePicture(std::string_view format) {
  const size_t start = format.find_first_of("0#");
  if (start == format.npos) return std::nullopt;
  const size_t end = std::min(format.find_first_not_of("0#,.", start), format.size());
  const size_t point = std::min(format.find('.', start), end);
  const std::string_view whole = format.substr(start, point - start), decimals = format.substr(point, end - point);
  const auto count = [](std::string_view text, char c) { return static_cast<size_t>(std::ranges::count(text, c)); };
  return NumberShape{count(whole, '0'),    count(decimals, '0'),    count(decimals, '0') + count(decimals, '#'),
                     Contains(whole, ","), format.substr(0, start), format.substr(end)};
}

std::string Render(Decimal number, const NumberShape& shape, const NumberMarks& marks) {
  number.Round(shape.mostDecimals);
  auto& [negative, whole, fraction] = number;
  whole.erase(0, whole.find_first_not_of('0'));
  fraction.erase(fraction.find_last_not_of('0') + 1);
  const bool minus = negative && !(whole.empty() && fraction.empty());
  if (whole.size() < shape.fewestDigits) whole.insert(0, shape.fewestDigits - whole.size(), '0');
  if (fraction.size() < shape.fewestDecimals) fraction.resize(shape.fewestDecimals, '0');
  for (size_t at = whole.size(); shape.grouped && at > kGroupSize;) whole.insert(at -= kGroupSize, marks.group);
  return fmt::format("{}{}{}{}{}{}", minus ? "-" : "", shape.prefix, whole, fraction.empty() ? "" : marks.decimal,
                     fraction, shape.suffix);
}

template <class Number>
std::string NumberText(Number number, std::string_view format, const NumberMarks& marks) {
  if (std::isnan(number)) return "NaN";
  if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  const std::optional<uint8_t> count = format.empty() ? std::nullopt : ParseNumber<uint8_t>(format.substr(1));
  const size_t digits = count.value_or(1), decimals = count.value_or(kDefaultDecimals);
  const char letter = format.size() == 1 || count ? format[0] : '\0';
  std::optional<NumberShape> shape;
  switch (letter) {
    case 'D':
    case 'd': shape = {std::max<size_t>(digits, 1)}; break;
    case 'F':
    case 'f': shape = {1, decimals, decimals}; break;
    case 'N':
    case 'n': shape = {1, decimals, decimals, true}; break;
    case 'X':
    case 'x':
      if constexpr (std::is_integral_v<Number>) {
        const std::string hexadecimal = fmt::format("{:0{}x}", number, digits);
        return letter == 'X' ? ToUpperAscii(hexadecimal) : hexadecimal;
      }
      break;
    default: shape = ParsePicture(format);
  }
  return shape ? Render(Decimal(number), *shape, marks) : ReplaceAll(fmt::format("{}", number), ".", marks.decimal);
}

// The text for what stands between an item's braces, if that is an item.
std::optional<std::string> FillItem(std::string_view item, std::span<const FormatArgument> arguments) {
  const size_t colon = item.find(':');
  const std::string_view head = item.substr(0, colon);
  const size_t comma = head.find(',');
  const auto index = ParseNumber<size_t>(head.substr(0, comma));
  const auto width = comma == head.npos ? int8_t{0} : ParseNumber<int8_t>(head.substr(comma + 1));
  if (!index || *index >= arguments.size() || !width) return std::nullopt;
  const std::string text = ToText(arguments[*index], colon == item.npos ? "" : item.substr(colon + 1));
  const std::string padding(std::max(0, std::abs(*width) - static_cast<int>(Utf8::Length(text))), ' ');
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

std::string FormatArgument::ToText(std::string_view format, const NumberMarks& marks) const {
  return std::visit(
      [&]<class T>(const T& value) -> std::string {
        if constexpr (std::is_arithmetic_v<T>) {
          return NumberText(value, format, marks);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else {
          return value.ToString(format);
        }
      },
      m_value);
}

std::string FormatList(std::string_view pattern, std::span<const FormatArgument> arguments) {
  std::string text;
  while (!pattern.empty()) {
    const bool doubled = pattern.starts_with("{{") || pattern.starts_with("}}");
    const size_t end = pattern[0] == '{' && !doubled ? pattern.find_first_of("{}", 1) : pattern.npos;
    const bool closed = end != pattern.npos && pattern[end] == '}';
    if (const auto filled = closed ? FillItem(pattern.substr(1, end - 1), arguments) : std::nullopt) {
      text += *filled;
      pattern.remove_prefix(end + 1);
    } else {
      text += pattern[0];
      pattern.remove_prefix(doubled ? 2 : 1);
    }
  }
  return text;
}

}  // namespace dotloom
