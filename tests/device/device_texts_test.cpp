#include "device/device_texts.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/bytes.h"
#include "base/json.h"
#include "device/device.h"
#include "device/locale_tag.h"
#include "engine/assets/embedded_files.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr char kAds[] = "com.corvalune.ads.orrin.AdsPlugin";

Json ShippedTable() {
  const std::optional<Bytes> text = EmbeddedFiles::Source()->Read("device_texts.json");
  return text ? ParseJson(AsText(*text)) : Json::object();
}

// Every language the game has texts for finds its own phrases, all of them, and the count takes its seconds.
TEST(DeviceTextsTest, EveryLanguageOfTheGameHasEveryPhrase) {
  const Json table = ShippedTable();
  ASSERT_TRUE(table.contains("en-US"));
  std::vector<std::string> languages;
  for (const auto& [tag, phrases] : table.items()) languages.push_back(tag);
  const std::vector<std::string> gameTags = LocaleTag::Supported();
  ASSERT_FALSE(gameTags.empty());
  for (const std::string& gameTag : gameTags) {
    const std::string tag = LocaleTag::ToSupported(gameTag, languages);
    EXPECT_EQ(tag.substr(0, 2), gameTag.substr(0, 2)) << gameTag << " has no phrases of its own language";
  }
  for (const auto& [tag, phrases] : table.items()) {
    for (const auto& [key, english] : table["en-US"].items()) {
      const Json* phrase = FindMember(phrases, key);
      ASSERT_TRUE(phrase && phrase->is_string() && !phrase->get<std::string>().empty()) << tag << " " << key;
    }
    EXPECT_EQ(phrases.size(), table["en-US"].size()) << tag << " has a phrase English lacks";
    const std::string count = phrases["rewarded_count"].get<std::string>();
    EXPECT_EQ(count.find("{}"), count.rfind("{}")) << tag;
    EXPECT_NE(count.find("{}"), std::string::npos) << tag;
  }
}

TEST(DeviceTextsTest, APhraseComesInTheClosestLanguageElseInEnglish) {
  const struct {
    const char* locale;
    const char* key;
    const char* phrase;
  } cases[] = {
      {"de_AT.UTF-8", "rewarded_skip", "Überspringen"},
      {"pt-PT", "rewarded_skip", "Saltar"},
      {"pt_BR", "rewarded_skip", "Pular"},
      {"zh-TW", "rewarded_skip", "略過"},
      {"zh-CN", "rewarded_skip", "跳过"},
      {"es-MX", "rate_later", "Ahora no"},
      {"xx", "rewarded_skip", "Skip"},
      {"de-DE", "no_such_phrase", "no_such_phrase"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceTexts::Phrase(c.locale, c.key), c.phrase) << c.locale << " " << c.key;
}

class DeviceRewardedTest : public WorldTest {
 protected:
  DeviceRewardedTest() {
    Application::Configure({.dataFolder = folder.Path()});
    device.emplace(DeviceSettings{.systemLocale = "de-DE", .headless = true});
  }
  ~DeviceRewardedTest() override {
    device.reset();
    Application::Configure({});
  }

  TempFolder folder;
  std::optional<Device> device;
};

// The phone's own video speaks the phone's language, its countdown included.
TEST_F(DeviceRewardedTest, TheVideoSpeaksThePhonesLanguage) {
  NativeBridge::Call(kAds, "AdsInit", "{}");
  NativeBridge::Call(kAds, "EnableRewarded");
  StepSeconds(5);
  ASSERT_TRUE(NativeBridge::Call<bool>(kAds, "IsRewardedCached", "win"));
  ASSERT_TRUE(NativeBridge::Call<bool>(kAds, "ShowRewarded", "win"));
  StepFrames(2);
  const Handle<Node> screen = device->Overlay()->Find("rewarded");
  ASSERT_TRUE(screen);
  const auto text = [&](std::string_view path) { return screen->Find(path)->GetComponent<Text>()->GetText(); };
  EXPECT_EQ(text("caption"), "Schau bis zum Ende für deine Belohnung");
  EXPECT_EQ(text("skip/row/label"), "Überspringen");
  EXPECT_THAT(text("count"), testing::MatchesRegex("Belohnung in [1-9] s"));
}

}  // namespace
}  // namespace dotloom
