/*
 * Maps a device's locale to one of the supported text tables and builds the table's file name. An
 * exact match wins; otherwise subtags are cut from the end until a supported tag starts with what
 * is left.
 */
#include "game/ui/localization/locales_helper.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "game/core/app_paths_config.h"

namespace dotloom {

const std::vector<std::string>& LocalesHelper::GetSupportLocales() {
  static const std::vector<std::string> supportedLocales = {
      "en-US", "en-CA", "en-GB", "en-AU", "ru",      "fr-FR",   "fr-CA", "es", "es-MX", "de-DE", "pt-PT",
      "pt-BR", "it",    "ja-JP", "tr",    "zh-Hans", "zh-Hant", "th",    "ko", "vi",    "pl",    "ar"};
  return supportedLocales;
}

std::string LocalesHelper::GetLockitLocale(std::string_view currentLocale) {
  const auto& supported = GetSupportLocales();
  std::string locale = WithHyphens(currentLocale);
  if (std::ranges::find(supported, locale) != supported.end()) return locale;
  while (Contains(locale, "-")) {
    // "pt-AO" is cut to "pt", whose first match is "pt-PT"; "zh-Hant-TW" stops at "zh-Hant". An
    // unlisted language such as "sv-SE" runs out of hyphens and gets "en-US".
    locale.erase(locale.rfind('-'));
    const auto match = std::ranges::find_if(supported, [&](const std::string& tag) { return tag.starts_with(locale); });
    if (match != supported.end()) return *match;
  }
  return supported.front();
}

std::string LocalesHelper::LockitFileName(std::string_view lockitLocale) {
  return Format(AppPathsConfig::kOneLangLockitFile, ReplaceAll(lockitLocale, "-", "_"));
}

std::string LocalesHelper::WithHyphens(std::string_view locale) { return ReplaceAll(locale, "_", "-"); }

}  // namespace dotloom
