/*
 * Answers a key's text for a locale, or the key itself when there is none. Both lookups first
 * settle on a hyphenated locale, taking the current one when none is named, and treat an empty
 * text as missing. A found text goes through the Arabic shaper only when the locale matched is
 * exactly "ar".
 */
#include "game/ui/localization/lockit_info.h"

#include <algorithm>

#include "engine/text/arabic_shaper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

constexpr size_t kLanguageLength = 2;
constexpr size_t kShortestRegionalTag = 4;

// The shaper keeps tags and links whole, so nothing needs turning back afterwards.
std::string ForDisplay(const std::string& text, std::string_view locale, bool fixArabic) {
  if (!fixArabic || locale != "ar") return text;
  return ShapeArabic(ReplaceAll(ReplaceAll(text, "[[[", ""), "]]]", ""));
}

// An empty text counts as none.
const std::string* FindText(const TextsByName& texts, const std::string& name) {
  const auto entry = texts.find(name);
  return entry == texts.end() || entry->second.empty() ? nullptr : &entry->second;
}

std::string Settle(const std::optional<std::string>& locale) {
  return LocalesHelper::WithHyphens(locale ? *locale : LocalizationManager::Instance().CurrentLocale());
}

}  // namespace

std::string OneLanguageLockitInfo::Item(const std::string& key, bool fixArabic) {
  m_locale = Settle(m_locale);
  const std::string* text = FindText(m_dict, key);
  return text ? ForDisplay(*text, *m_locale, fixArabic) : key;
}

std::string NewLockitInfo::Item(const std::string& key, const std::optional<std::string>& locale,
                                bool fixArabic) const {
  const auto entry = m_dict.find(key);
  if (entry == m_dict.end()) return key;
  const TextsByName& texts = entry->second;

  std::string tag = Settle(locale);
  if (const std::string* exact = FindText(texts, tag)) return ForDisplay(*exact, tag, fixArabic);
  // Each pass widens the search: "zh-Hant-TW" becomes "zh-Hant" and then "zh", where the loop
  // ends. The lower limit of four keeps a three-letter code such as "fil" whole.
  while (tag.size() >= kShortestRegionalTag) {
    tag.erase(Contains(tag, "-") ? tag.rfind('-') : kLanguageLength);
    // The first relative in the table's order answers, so "pt-PT" can receive the text of "pt-BR".
    const auto kin = std::ranges::find_if(texts, [&](const auto& text) { return text.first.starts_with(tag); });
    if (kin != texts.end() && !kin->second.empty()) return ForDisplay(kin->second, tag, fixArabic);
  }
  const std::string* fallback = FindText(texts, std::string(LocalizationManager::DefaultLocale));
  return fallback ? *fallback : key;
}

}  // namespace dotloom
