/*
 * Finds the language of a locale from the part before its first hyphen or underscore, so "pt-BR"
 * and "pt_BR" are both Portuguese.
 */
#include "game/ui/localization/system_language.h"

#include <utility>

namespace dotloom {

SystemLanguage LanguageOfLocale(std::string_view locale) {
  using enum SystemLanguage;
  static constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
      {"ar", Arabic},  {"zh", Chinese},  {"en", English}, {"fr", French},  {"de", German},
      {"it", Italian}, {"ja", Japanese}, {"ko", Korean},  {"pl", Polish},  {"pt", Portuguese},
      {"ru", Russian}, {"es", Spanish},  {"th", Thai},    {"tr", Turkish}, {"vi", Vietnamese}};
  // Without a separator the whole text is compared. Case matters, so "EN" gives Unknown.
  const std::string_view wanted = locale.substr(0, locale.find_first_of("-_"));
  for (const auto& [code, language] : kCodes) {
    if (code == wanted) return language;
  }
  return Unknown;
}

}  // namespace dotloom
