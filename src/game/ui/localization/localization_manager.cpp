/*
 * Holds the current locale and its text table, looks up strings and groups the digits of numbers.
 * Init picks the supported locale for the device and then requests the table, which arrives
 * through ApplyLockit and is announced with LockitUpdated. While there is no table, GetString
 * answers with the key itself. Number formatting does not use the table or the current locale: it
 * goes by the device's locale or one that the caller forces.
 */
#include "game/ui/localization/localization_manager.h"

#include <algorithm>

#include "engine/platform/application.h"
#include "engine/scene/sole.h"
#include "engine/text/font.h"
#include "game/catalogue/data_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

constexpr size_t kGroupLength = 3;

std::string TrimLineBreaks(std::string_view text) { return std::string(Trim(text, "\r\n")); }

// The locale is in lower case.
std::optional<char> GroupSeparator(std::string_view locale, size_t digits) {
  const auto speaks = [&](std::initializer_list<std::string_view> languages) {
    return std::ranges::any_of(languages, [&](std::string_view language) { return locale.starts_with(language); });
  };
  const auto isFrenchOf = [&](std::string_view region) { return speaks({"fr"}) && locale.ends_with(region); };
  const bool isShort = digits == kGroupLength + 1;

  // The rules run from special to general, and the first that fits decides. This one must precede
  // the separators below: in "es", "1234" stays whole while "12345" becomes "12.345".
  if (isShort && (speaks({"es"}) || locale == "pt-pt")) return std::nullopt;
  // Mexican Spanish takes a space here only for five or more characters, as shorter numbers have
  // already returned.
  if (speaks({"ru"}) || locale == "es-mx" || isFrenchOf("fr")) return ' ';
  if (speaks({"en", "zh", "ja", "ko", "th", "ar"})) return ',';
  if (speaks({"de", "tr", "it", "pt", "vi"}) || locale == "es") return '.';
  // Polish and Canadian French also leave four characters ungrouped, but "fr-fr" gets a space even
  // in "1 234" from the rule above.
  if (!isShort && (speaks({"pl"}) || isFrenchOf("ca"))) return ' ';
  return std::nullopt;
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() { return PerProcess<LocalizationManager, Outlives::Exit>(); }

void LocalizationManager::Init() {
  // The locale must be set first, because LoadFiles requests the table of m_currentLocale.
  SetLocale(LocalesHelper::GetLockitLocale(SystemToolsWrapper::GetLocale()));
  LoadFiles(/*force=*/false);
}

void LocalizationManager::LoadFiles(bool force) {
  // A table of another language is no reason to skip the copy on the device: the server would only be asked whether
  // its file changed since the date of the old language's, and the player would keep reading the old language.
  const bool hasThisLanguage = Inited() && m_tableLocale == m_currentLocale;
  DataManager::Instance().GetOneLanguageLockit(force || hasThisLanguage, m_currentLocale,
                                               std::bind_front(&LocalizationManager::ApplyLockit, this));
}

void LocalizationManager::ApplyLockit(std::shared_ptr<OneLanguageLockitInfo> lockit) {
  m_oneLanguageLockit = std::move(lockit);
  m_tableLocale = m_currentLocale;
  // Raised after the table and its locale are stored, so a handler that calls GetString reads the
  // new texts.
  LockitUpdated.Raise();
}

void LocalizationManager::DebugInit(std::string debugLocale) {
  // With the table dropped, GetString returns keys until another one is applied; nothing here
  // requests it.
  m_oneLanguageLockit.reset();
  SetLocale(debugLocale);
  OnDebugUpdateLocale.Raise(debugLocale);
}

void LocalizationManager::SetLocale(std::string locale) {
  m_currentLanguage = LanguageOfLocale(Application::Locale());
  m_currentLocale = std::move(locale);
  SetDefaultFontLocale(m_currentLocale);  // For the texts that carry no font switcher.
}

bool LocalizationManager::IsArabicLocale() const { return Contains(m_currentLocale, "ar"); }

std::string LocalizationManager::GetString(std::string_view key, bool fixArabic) const {
  const std::string trimmed = TrimLineBreaks(key);
  if (!m_oneLanguageLockit) return trimmed;
  try {
    return TrimLineBreaks(m_oneLanguageLockit->Item(trimmed, fixArabic));
  } catch (const std::exception&) {
    // A failed lookup is logged and shows the key in place of the text, so the caller gets no
    // exception.
    Log::Error(DescribeException(std::current_exception()));
    return trimmed;
  }
}

std::string LocalizationManager::GetStringForLocale(std::string_view key, const std::string& locale) const {
  const std::string trimmed = TrimLineBreaks(key);
  // Unlike in GetString, an exception from the lookup reaches the caller.
  if (m_newLockitInfo) return TrimLineBreaks(m_newLockitInfo->Item(trimmed, locale, /*fixArabic=*/true));
  Log::Error("No table of all languages to look up \"" + trimmed + "\" in");
  return trimmed;
}

std::string LocalizationManager::LocalizationNumber(std::string_view number, std::string_view forceLocale) {
  if (number.size() <= kGroupLength) return std::string(number);
  const std::string locale = ToLowerAscii(forceLocale.empty() ? SystemToolsWrapper::GetLocale() : forceLocale);
  const std::optional<char> separator = GroupSeparator(locale, number.size());
  return separator ? LocalizationNumberWithChar(number, *separator) : std::string(number);
}

std::string LocalizationManager::LocalizationNumberWithChar(std::string_view number, char symbol) {
  std::string grouped;
  for (size_t i = 0; i < number.size(); ++i) {
    // Groups are counted from the right: for "1234567" the remainder is zero at i = 1 and i = 4,
    // giving "1,234,567" with a comma. The test for i > 0 keeps "123456" from starting with a
    // separator.
    if (i > 0 && (number.size() - i) % kGroupLength == 0) grouped += symbol;
    grouped += number[i];
  }
  return grouped;
}

}  // namespace dotloom
