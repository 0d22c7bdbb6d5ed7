/*
 * Reads the fonts mapping from embedded JSON and answers which font serves a locale and weight. A
 * lookup first finds the record whose locale is a prefix of the requested one, then the entry of
 * the weight in that record, or in the default fonts when there is no record. Both searches go
 * through FindOnly, which treats more than one match as an error in the data.
 */
#include "game/ui/localization/localization_fonts_mapping.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/embedded_files.h"

namespace dotloom {
namespace {

constexpr std::string_view kMappingFile = "fonts.json";

template <class T, class Predicate>
const T* FindOnly(const std::vector<T>& items, Predicate matches) {
  // Counting first makes the result independent of the order of the items. Records "zh" and
  // "zh-Hans" together would make a lookup of "zh-Hans" throw, while "zh-Hant" would still find
  // just "zh".
  if (std::ranges::count_if(items, matches) > 1) throw std::runtime_error("The fonts mapping has more than one match");
  const auto match = std::ranges::find_if(items, matches);
  // The pointer refers into the vector, so it must not outlive it or a change to it.
  return match == items.end() ? nullptr : &*match;
}

// {"Bold": "Bold-Japan", ...}. Both kinds of switcher draw with the same fonts.
std::vector<FontsWithStyle> ReadFonts(const nlohmann::json& namesByWeight) {
  std::vector<FontsWithStyle> fonts;
  for (const auto& [weight, name] : namesByWeight.items()) {
    fonts.push_back({ParseEnum<FontWeight>(weight).value(), name, name});
  }
  return fonts;
}

}  // namespace

LocalizationFontsMapping LocalizationFontsMapping::LoadEmbedded() {
  const auto file = nlohmann::json::parse(EmbeddedFiles::Source()->Read(kMappingFile).value());
  std::vector<MappingRecord> mapping;
  for (const auto& [locale, fonts] : file.at("locales").items()) mapping.push_back({locale, ReadFonts(fonts)});
  // Both keys are required, since at() throws when one is missing.
  return {ReadFonts(file.at("default")), std::move(mapping)};
}

FontsWithStyle LocalizationFontsMapping::GetFontsWithStyle(std::string_view locale, FontWeight weight) const {
  const MappingRecord* record = FindRecord(locale);
  // A record replaces the default fonts entirely: a weight it lacks is not looked up in the
  // defaults. Both branches are const lvalues of one type, so no temporary copy is made and the
  // pointer stays valid.
  const FontsWithStyle* entry = FindOnly(record ? record->Fonts : m_defaultFonts,
                                         [&](const FontsWithStyle& fonts) { return fonts.FontWeight == weight; });
  return entry ? *entry : FontsWithStyle{};
}

std::string LocalizationFontsMapping::GetFontNameByLocale(std::string_view locale, FontWeight weight) const {
  return GetFontsWithStyle(locale, weight).FontName;
}

std::string LocalizationFontsMapping::GetTmpFontNameByLocale(std::string_view locale, FontWeight weight) const {
  return GetFontsWithStyle(locale, weight).TmpFontName;
}

std::vector<std::string> LocalizationFontsMapping::GetLocales() const {
  std::vector<std::string> locales;
  for (const MappingRecord& record : m_mapping) locales.push_back(record.Locale);
  return locales;
}

std::vector<std::string> LocalizationFontsMapping::GetFontNamesByLocale(std::string_view locale) const {
  const MappingRecord* record = FindRecord(locale);
  if (!record) throw std::runtime_error("The fonts mapping has no record for " + std::string(locale));
  std::vector<std::string> names;
  for (const FontsWithStyle& fonts : record->Fonts) names.push_back(fonts.FontName);
  return names;
}

const MappingRecord* LocalizationFontsMapping::FindRecord(std::string_view locale) const {
  // The comparison is case-sensitive and goes one way: a record "pt" serves "pt-BR", but a record
  // "pt-BR" does not serve "pt".
  return FindOnly(m_mapping, [&](const MappingRecord& record) { return locale.starts_with(record.Locale); });
}

}  // namespace dotloom
