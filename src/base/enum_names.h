// Name tables for enumerations that are stored, sent or authored as text.
//
//   enum class Mode { Fit, Fill };
//   DOTLOOM_ENUM_NAMES(Mode, Fit, Fill)   // At namespace scope; for a nested one: DOTLOOM_ENUM_NAMES(Image::Mode, ...)
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace dotloom {

template <class E>
using EnumTable = std::vector<std::pair<E, std::string_view>>;

// Pairs values with the names in a comma-separated list.
template <class E>
EnumTable<E> MakeEnumTable(std::initializer_list<E> values, std::string_view names) {
  EnumTable<E> table;
  for (const E value : values) {
    names.remove_prefix(names.find_first_not_of(", "));
    const std::string_view name = names.substr(0, names.find_first_of(", "));
    names.remove_prefix(name.size());
    table.emplace_back(value, name);
  }
  return table;
}

// Where the texts are not the enumerators' names, write this function by hand.
#define DOTLOOM_ENUM_NAMES(Enum, ...)                                                      \
  inline const ::dotloom::EnumTable<Enum>& EnumNames(Enum) {                               \
    using enum Enum;                                                                       \
    static const auto table = ::dotloom::MakeEnumTable<Enum>({__VA_ARGS__}, #__VA_ARGS__); \
    return table;                                                                          \
  }

// An enumeration and its name table from one list, where every text is its enumerator's name.
#define DOTLOOM_NAMED_ENUM(Enum, ...) \
  enum class Enum { __VA_ARGS__ };    \
  DOTLOOM_ENUM_NAMES(Enum, __VA_ARGS__)

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { EnumNames(value); };

// The value's name, or its number when it has none.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& [candidate, name] : EnumNames(value)) {
    if (candidate == value) return std::string(name);
  }
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
  for (const auto& [value, name] : EnumNames(E{})) {
    if (name == text) return value;
  }
  return std::nullopt;
}

}  // namespace dotloom
