// Conversions to and from ICU's strings, for this folder's source files only.
#pragma once

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace dotloom {

inline icu::UnicodeString ToIcu(std::string_view text) {
  return icu::UnicodeString::fromUTF8({text.data(), static_cast<int32_t>(text.size())});
}

inline std::string FromIcu(const icu::UnicodeString& text) {
  std::string result;
  text.toUTF8String(result);
  return result;
}

}  // namespace dotloom
