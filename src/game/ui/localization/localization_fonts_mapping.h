// Which font a text of some weight takes in each locale. The game's own mapping is assets/fonts.json.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font.h"

namespace dotloom {

// The names are those of Font::FromName.
struct FontsWithStyle {
  dotloom::FontWeight FontWeight{};
  std::string FontName;     // For FontSwitcher.
  std::string TmpFontName;  // For FontSwitcherTMP.
};

struct MappingRecord {
  std::string Locale;  // Serves every locale that starts with it.
  std::vector<FontsWithStyle> Fonts;
};

// A lookup throws when two records serve its locale, or two entries have its weight.
class LocalizationFontsMapping {
 public:
  LocalizationFontsMapping(std::vector<FontsWithStyle> defaultFonts, std::vector<MappingRecord> mapping)
      : m_defaultFonts(std::move(defaultFonts)), m_mapping(std::move(mapping)) {}
  static LocalizationFontsMapping LoadEmbedded();

  // From the default fonts when no record serves the locale. Both names are empty when no entry has the weight.
  FontsWithStyle GetFontsWithStyle(std::string_view locale, FontWeight weight) const;
  std::string GetFontNameByLocale(std::string_view locale, FontWeight weight) const;
  std::string GetTmpFontNameByLocale(std::string_view locale, FontWeight weight) const;

  std::vector<std::string> GetLocales() const;
  // Throws when no record serves the locale.
  std::vector<std::string> GetFontNamesByLocale(std::string_view locale) const;

 private:
  const MappingRecord* FindRecord(std::string_view locale) const;

  std::vector<FontsWithStyle> m_defaultFonts;
  std::vector<MappingRecord> m_mapping;
};

}  // namespace dotloom
