// The system's locale becomes one of the tags that the game has texts for.
#include "device/locale_tag.h"

#include <gtest/gtest.h>

namespace dotloom {
namespace {

TEST(LocaleTagTest, ARegionTheGameLacksFallsToTheLanguagesOwnCountryAndChineseGoesByScript) {
  // A fixed list keeps these results apart from what the game ships: en_AU gives en-US here
  // because en-AU is not listed, but en-AU in the next test.
  const std::vector<std::string> supported = {"ar",    "de-DE", "en-GB", "en-US", "es",      "es-MX",
                                              "pt-BR", "pt-PT", "fr-CA", "fr-FR", "zh-Hans", "zh-Hant"};
  // pt_AO gives pt-PT although pt-BR stands first in the list. A Chinese tag without a script is
  // placed by its region, so zh_TW becomes zh-Hant, but a written script outranks the region, so
  // zh-Hant-CN stays zh-Hant.
  const std::pair<const char*, const char*> cases[] = {
      {"de_AT.UTF-8", "de-DE"}, {"de", "de-DE"},      {"pt_AO", "pt-PT"},        {"pt_BR", "pt-BR"},
      {"es_AR", "es"},          {"es-MX", "es-MX"},   {"fr_BE", "fr-FR"},        {"en_AU", "en-US"},
      {"en_GB", "en-GB"},       {"ar_EG", "ar"},      {"nl_NL", "en-US"},        {"", "en-US"},
      {"zh_TW", "zh-Hant"},     {"zh_HK", "zh-Hant"}, {"zh-Hant-CN", "zh-Hant"}, {"zh_CN", "zh-Hans"},
      {"zh_SG", "zh-Hans"},     {"C", "en-US"},
  };
  for (const auto& [system, tag] : cases) EXPECT_EQ(LocaleTag::ToSupported(system, supported), tag) << system;
}

// The game's own tables decide, so every language it ships is reached.
TEST(LocaleTagTest, TheShippedTablesAreTheSupportedTags) {
  const std::vector<std::string> supported = LocaleTag::Supported();
  // The count is exact, so adding or dropping a language means changing it here.
  EXPECT_EQ(supported.size(), 22u);
  const std::pair<const char*, const char*> cases[] = {
      {"ja_JP.UTF-8", "ja-JP"}, {"pt_AO", "pt-PT"}, {"en_AU", "en-AU"}, {"zh_TW", "zh-Hant"}, {"nl_NL", "en-US"}};
  for (const auto& [system, tag] : cases) EXPECT_EQ(LocaleTag::ToSupported(system, supported), tag) << system;
}

}  // namespace
}  // namespace dotloom
