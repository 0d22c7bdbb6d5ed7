// An argument or a result of a native call.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

// A native call that is unknown, was given the wrong arguments, or failed.
class NativeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativeValue {
 public:
  NativeValue() = default;  // Null.
  NativeValue(std::nullopt_t) {}
  template <std::integral T>
  NativeValue(T number) : m_value(static_cast<std::conditional_t<std::same_as<T, bool>, bool, int64_t>>(number)) {}
  NativeValue(double number) : m_value(number) {}
  NativeValue(std::string text) : m_value(std::move(text)) {}
  NativeValue(std::string_view text) : m_value(std::string(text)) {}
  NativeValue(const char* text) : m_value(std::string(text)) {}
  NativeValue(std::vector<std::string> texts) : m_value(std::move(texts)) {}
  NativeValue(Bytes bytes) : m_value(std::move(bytes)) {}
  template <class T>
  NativeValue(std::optional<T> value) : NativeValue(value ? NativeValue(std::move(*value)) : NativeValue()) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }

  // Throws NativeError when it is no T, or a number that does not fit. Only a std::optional may be null.
  template <class T>
  T As() const {
    if constexpr (std::same_as<T, NativeValue>) {
      return *this;
    } else if constexpr (requires { requires std::same_as<T, std::optional<typename T::value_type>>; }) {
      return IsNull() ? T() : T(As<typename T::value_type>());
    } else if constexpr (std::floating_point<T>) {
      const int64_t* whole = std::get_if<int64_t>(&m_value);
      return whole ? static_cast<T>(*whole) : static_cast<T>(Held<double>());
    } else if constexpr (std::integral<T> && !std::same_as<T, bool>) {
      if (!std::in_range<T>(Held<int64_t>())) throw NativeError("a number is out of range");
      return static_cast<T>(Held<int64_t>());
    } else {
      return Held<T>();
    }
  }

  bool operator==(const NativeValue&) const = default;

 private:
  template <class T>
  const T& Held() const {
    if (const T* held = std::get_if<T>(&m_value)) return *held;
    throw NativeError("a value has the wrong type");
  }

  std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<std::string>, Bytes> m_value;
};

using NativeArguments = std::vector<NativeValue>;

}  // namespace dotloom
