// Names a typeface: its weight, and the regional forms that Chinese, Japanese and Korean characters take in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/enum_names.h"

namespace dotloom {

enum class FontWeight { Regular = 400, Medium = 500, Bold = 700 };
DOTLOOM_ENUM_NAMES(FontWeight, Regular, Medium, Bold)

// Automatic goes by the kana or hangul in a text, and otherwise by the default locale.
enum class FontRegion { Automatic, Japan, Korea, China, Taiwan, HongKong };
DOTLOOM_ENUM_NAMES(FontRegion, Automatic, Japan, Korea, China, Taiwan, HongKong)

// Every font covers every script, so the region only chooses between forms of the same character.
struct Font {
  FontWeight weight = FontWeight::Regular;
  FontRegion region = FontRegion::Automatic;

  // "Bold", or with a region "Bold-Japan".
  std::string Name() const;
  static std::optional<Font> FromName(std::string_view name);

  bool operator==(const Font&) const = default;
};

// The region of a tag such as "ja", "zh-Hant" or "zh_HK"; Automatic for other languages.
FontRegion FontRegionOfLocale(std::string_view locale);

// What Automatic means for texts shaped from now on.
void SetDefaultFontLocale(std::string_view locale);
FontRegion DefaultFontRegion();

}  // namespace dotloom
