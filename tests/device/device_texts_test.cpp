#include "device/device_texts.h"

#include <gmock/gmock.h>

#include <set>

#include "base/json.h"
#include "base/strings.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"

namespace dotloom {
namespace {

Json Tables() { return ParseJson(AsText(*EmbeddedFiles::Source()->Read("device_texts.json"))); }

size_t Placeholders(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}", at + 2)) ++count;
  return count;
}

constexpr char kAmerican[] = "en-US";

// A table that lacks a text, or breaks its placeholder, would show English or throw while formatting. The American
// table holds only what it spells otherwise, and a text it holds that no other table has would be one never shown.
TEST(DeviceTextsTest, EveryTableHoldsEveryTextWithItsPlaceholders) {
  const Json tables = Tables();
  std::set<std::string> texts;
  for (const auto& [tag, table] : tables.items()) {
    if (tag == kAmerican) continue;
    for (const auto& [english, translation] : table.items()) texts.insert(english);
  }
  ASSERT_FALSE(texts.empty());
  for (const auto& [british, american] : tables[kAmerican].items()) {
    EXPECT_TRUE(texts.contains(british)) << british;
    EXPECT_NE(american.get<std::string>(), british);
    EXPECT_EQ(Placeholders(american.get<std::string>()), Placeholders(british)) << british;
  }
  for (const auto& [tag, table] : tables.items()) {
    if (tag == kAmerican) continue;
    for (const std::string& english : texts) {
      ASSERT_TRUE(table.contains(english)) << tag << " lacks \"" << english << "\"";
      const std::string translation = table[english].get<std::string>();
      EXPECT_FALSE(Trim(translation).empty()) << tag << ": " << english;
      EXPECT_EQ(Placeholders(translation), Placeholders(english)) << tag << ": " << english;
    }
  }
}

// Each language that the game ships texts for finds its own table; English is spelt as the game's English of that
// country spells it.
TEST(DeviceTextsTest, EveryLanguageOfTheGameIsSpoken) {
  const std::vector<std::string> languages = LocaleTag::Supported();
  ASSERT_GE(languages.size(), 22u);
  for (const std::string& tag : languages) {
    const std::string title = DeviceTexts::Translate("Help centre", tag);
    if (tag == "en-GB") {
      EXPECT_EQ(title, "Help centre") << tag;
    } else if (tag.starts_with("en")) {
      EXPECT_EQ(title, "Help center") << tag;
    } else {
      EXPECT_NE(title, "Help centre") << tag;
    }
  }
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "de_AT.UTF-8"), "Hilfe-Center");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "zh_TW"), "說明中心");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "en_GB.UTF-8"), "Help centre");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "en_US.UTF-8"), "Help center");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "nl-NL"), "Help center");  // Not one of the game's languages.
  EXPECT_EQ(DeviceTexts::Translate("A text of nobody's", "de-DE"), "A text of nobody's");
}

}  // namespace
}  // namespace dotloom
