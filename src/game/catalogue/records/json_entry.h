// Reads one entry of a list from the content server, which may write a number or a flag with or without quotes.
#pragma once

#include "base/json.h"
#include "base/strings.h"

namespace dotloom {

// Whatever is not as asked for throws JsonError.
class JsonEntry {
 public:
  explicit JsonEntry(const Json& object);

  // Also when the value is null.
  bool Has(std::string_view key) const;
  void Require(std::string_view key) const;

  // Nothing for a missing key or null.
  std::optional<std::string> Text(std::string_view key) const;
  // The same, but a number or a truth value is taken too, as it is written.
  std::optional<std::string> TextForm(std::string_view key) const;
  std::string RequiredText(std::string_view key) const { return RequireMember<std::string>(m_object, key); }
  bool Flag(std::string_view key) const { return TextForm(key) == "1"; }

  template <class T>
  std::optional<T> TryNumber(std::string_view key) const {
    return ParseNumber<T>(TextForm(key).value_or(""));
  }
  // 0 for a missing key.
  template <class T>
  T Number(std::string_view key) const {
    if (!Has(key)) return 0;
    if (const auto number = TryNumber<T>(key)) return *number;
    Fail(key, "is not a whole number in range");
  }

 private:
  [[noreturn]] static void Fail(std::string_view key, std::string_view fault);

  const Json& m_object;
};

}  // namespace dotloom
