/*
 * Converts a font to its name and back, and maps a locale tag to a region by prefix. The default
 * region is one value for the whole process.
 */
#include "engine/text/font.h"

#include <algorithm>
#include <utility>

#include "engine/text/text_case.h"

namespace dotloom {
namespace {

constexpr char kRegionSeparator = '-';

// The first prefix that matches wins.
constexpr std::pair<std::string_view, FontRegion> kLocaleRegions[] = {
    {"ja-", FontRegion::Japan},       {"jp-", FontRegion::Japan},       {"ko-", FontRegion::Korea},
    {"zh-hk-", FontRegion::HongKong}, {"zh-mo-", FontRegion::HongKong}, {"zh-hant-hk-", FontRegion::HongKong},
    {"zh-tw-", FontRegion::Taiwan},   {"zh-hant-", FontRegion::Taiwan}, {"zh-", FontRegion::China},
};

FontRegion defaultRegion = FontRegion::Automatic;

}  // namespace

std::string Font::Name() const {
  return region == FontRegion::Automatic ? EnumName(weight) : EnumName(weight) + kRegionSeparator + EnumName(region);
}

// With no separator the whole name is read as the weight. An unknown weight or region gives
// nullopt.
std::optional<Font> Font::FromName(std::string_view name) {
  const size_t separator = name.find(kRegionSeparator);
  const auto weight = ParseEnum<FontWeight>(name.substr(0, separator));
  const auto region =
      separator == std::string_view::npos ? FontRegion::Automatic : ParseEnum<FontRegion>(name.substr(separator + 1));
  if (!weight || !region) return std::nullopt;
  return Font{*weight, *region};
}

FontRegion FontRegionOfLocale(std::string_view locale) {
  // The added hyphen lets a bare "ja" match "ja-" but keeps "jam" out. "zh_HK" becomes "zh-hk-",
  // which meets its own entry before the general "zh-".
  std::string tag = ToLowerCase(locale) + '-';
  std::ranges::replace(tag, '_', '-');
  for (const auto& [prefix, region] : kLocaleRegions) {
    if (tag.starts_with(prefix)) return region;
  }
  return FontRegion::Automatic;
}

void SetDefaultFontLocale(std::string_view locale) { defaultRegion = FontRegionOfLocale(locale); }

FontRegion DefaultFontRegion() { return defaultRegion; }

}  // namespace dotloom
