/*
 * Changes the case of UTF-8 text by a round trip through ICU's UnicodeString.
 */
#include "engine/text/text_case.h"

#include <unicode/locid.h>

#include "engine/text/icu_strings.h"

namespace dotloom {
namespace {

// The copy supplies the closing zero that the constructor needs and a view may lack.
icu::Locale LocaleOf(std::string_view tag) { return icu::Locale(std::string(tag).c_str()); }

}  // namespace

std::string ToUpperCase(std::string_view text, std::string_view locale) {
  return FromIcu(ToIcu(text).toUpper(LocaleOf(locale)));
}

std::string ToLowerCase(std::string_view text, std::string_view locale) {
  return FromIcu(ToIcu(text).toLower(LocaleOf(locale)));
}

}  // namespace dotloom
