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

// A table that lacks a text, or breaks its placeholder, would show English or throw while formatting.
TEST(DeviceTextsTest, EveryTableHoldsEveryTextWithItsPlaceholders) {
  const Json tables = Tables();
  std::set<std::string> texts;
  for (const auto& [tag, table] : tables.items()) {
    for (const auto& [english, translation] : table.items()) texts.insert(english);
  }
  ASSERT_FALSE(texts.empty());
  for (const auto& [tag, table] : tables.items()) {
    for (const std::string& english : texts) {
      ASSERT_TRUE(table.contains(english)) << tag << " lacks \"" << english << "\"";
      const std::string translation = table[english].get<std::string>();
      EXPECT_FALSE(Trim(translation).empty()) << tag << ": " << english;
      EXPECT_EQ(Placeholders(translation), Placeholders(english)) << tag << ": " << english;
    }
  }
}

// Each language that the game ships texts for finds its own table; the English ones keep the words as written.
TEST(DeviceTextsTest, EveryLanguageOfTheGameIsSpoken) {
  const std::vector<std::string> languages = LocaleTag::Supported();
  ASSERT_GE(languages.size(), 22u);
  for (const std::string& tag : languages) {
    const std::string title = DeviceTexts::Translate("Help centre", tag);
    if (tag.starts_with("en")) {
      EXPECT_EQ(title, "Help centre") << tag;
    } else {
      EXPECT_NE(title, "Help centre") << tag;
    }
  }
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "de_AT.UTF-8"), "Hilfe-Center");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "zh_TW"), "說明中心");
  EXPECT_EQ(DeviceTexts::Translate("Help centre", "nl-NL"), "Help centre");  // Not one of the game's languages.
  EXPECT_EQ(DeviceTexts::Translate("A text of nobody's", "de-DE"), "A text of nobody's");
}

}  // namespace
}  // namespace dotloom
