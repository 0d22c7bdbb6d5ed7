/*
 * Follows a translated text from its markup to what is shown: which key it uses, what stands there
 * before and after a table arrives, and which font goes with the language. Speak replaces the
 * manager's table and its listeners react at once, so some checks read a text right after it with
 * no frame between. A newly built text is given frames before its translation is read. The font
 * mapping is tested by itself, without a world.
 */
#include "game/ui/localization/translatable_text.h"

#include "game/ui/localization/east_asian_texts.h"
#include "game/ui/localization/font_switcher.h"
#include "localization_fixture.h"

namespace dotloom {
namespace {

TEST_F(LocalizationTest, ATextIsTranslatedWhenItsTableArrivesAndFollowsItsKey) {
  const auto text = BuildText("<Text/><TranslatableText key='yes'/>");
  const auto translatable = text->GetComponent<TranslatableText>();
  StepFrames();
  EXPECT_EQ(text->GetText(), "yes");

  Speak("de-DE", {{"yes", "Ja"}, {"no", "Nein"}});
  // Repeating the call changes nothing: the key stays as it was, and the shown "Ja" is not looked
  // up in its place.
  translatable->Translate();
  translatable->Translate();
  EXPECT_EQ(text->GetText(), "Ja");

  int changes = 0;
  translatable->changeStateText.Add(text.Get(), [&] { ++changes; });
  // SetKey and Reinit together raise the event once, not once each.
  translatable->SetKey("no");
  translatable->Reinit();
  EXPECT_EQ(text->GetText(), "Nein");
  EXPECT_EQ(changes, 1);

  Speak("it", {{"no", "No!"}});
  // The copy carries the key set at run time. With the markup's "yes" it would show that key,
  // since this table has no text for it.
  const auto copy = text->GetNode()->Clone(nullptr)->GetComponent<Text>();
  StepFrames();
  EXPECT_EQ(copy->GetText(), "No!");
}

// As the logo's caption, shown at the start before the tables are read.
TEST_F(LocalizationTest, AStandInShownBeforeTheTablesGivesWayToTheTranslationOnceTheyArrive) {
  const auto text = BuildText("<Text/><TranslatableText key='caption' defaultText='Color by number'/>");
  StepFrames();
  EXPECT_EQ(text->GetText(), "Color by number");
  Speak("de-DE", {{"caption", "Malen nach Zahlen"}});
  EXPECT_EQ(text->GetText(), "Malen nach Zahlen");
  text->SetText("Set by a screen");
  Speak("de-DE", {{"caption", "Anders"}});
  EXPECT_EQ(text->GetText(), "Set by a screen") << "only the first tables stand in for the translation";
}

TEST_F(LocalizationTest, TemplatesChooseWhatIsShown) {
  Speak("de-DE", {{"a", "Groß"}, {"b", "klein"}});
  // Without a key the text itself serves as the key, and defaultText gives way to a table that has
  // the key. Placeholders count the list from 0, so {1}-{0} swaps the two texts, and upper case
  // turns ß into SS. A list of one key shows nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"<Text text='a'/><TranslatableText/>", "Groß"},
      {"<Text/><TranslatableText key='a' defaultText='Else'/>", "Groß"},
      {"<Text/><TranslatableText key='c' defaultText='Else'/>", "Else"},
      {"<Text/><TranslatableText key='a' autoTranslate='false'/>", "a"},
      {"<Text text='x'/><CompositTranslatableText list='a b' format='{1}-{0}'/>", "klein-Groß"},
      {"<Text text='x'/><CompositTranslatableText list='a b' format='{0}-{1}' forceUpper='true'/>", "GROSS-KLEIN"},
      {"<Text/><CompositTranslatableText list='a' format='{0}'/>", ""}};
  for (const auto& [components, shown] : cases) {
    const auto text = BuildText(components);
    StepFrames();
    EXPECT_EQ(text->GetText(), shown) << components;
  }
}

TEST_F(LocalizationTest, FontsFollowTheLocaleWhileEnabledAndKeepTheirWeight) {
  // The device's locale and the game's language differ here, so that the switcher with
  // useSystemLocale can be told from the text that follows the game.
  Application::Configure({.locale = "zh_Hant"});
  Speak("ja-JP");
  const auto text = BuildText("<Text weight='Bold'/><TranslatableText/>");
  const auto system = BuildText("<Text weight='Medium'/><FontSwitcherTMP useSystemLocale='true'/>");
  EXPECT_EQ(text->GetFont().Name(), "Bold-Japan");

  Speak("ko");
  EXPECT_EQ(text->GetFont().Name(), "Bold-Korea");
  EXPECT_EQ(system->GetFont().Name(), "Medium-Taiwan");

  text->SetActive(false);
  // A disabled text misses this change and keeps its Korean font, so enabling it has to look up
  // the current language again.
  Speak("ru");
  EXPECT_EQ(text->GetFont().Name(), "Bold-Korea");
  text->SetActive(true);
  EXPECT_EQ(text->GetFont().Name(), "Bold");
}

TEST(FontsMappingTest, MatchesByPrefixAndRefusesAmbiguity) {
  // The second argument is keyed by prefix: zh serves zh-Hant, and ru matches nothing and takes
  // the first list. en-US matches both en and en-US, which throws, as the longer prefix is not
  // preferred.
  const LocalizationFontsMapping mapping({{FontWeight::Bold, "plain", ""}},
                                         {{"zh", {{FontWeight::Bold, "han", ""}}}, {"en", {}}, {"en-US", {}}});
  EXPECT_EQ(mapping.GetFontNameByLocale("zh-Hant", FontWeight::Bold), "han");
  EXPECT_EQ(mapping.GetFontNameByLocale("ru", FontWeight::Bold), "plain");
  EXPECT_EQ(mapping.GetFontNameByLocale("zh-Hans", FontWeight::Medium), "");
  EXPECT_THROW(mapping.GetFontsWithStyle("en-US", FontWeight::Bold), std::runtime_error);
  // This call has no default to offer: ru, which got "plain" above, throws here.
  EXPECT_THROW(mapping.GetFontNamesByLocale("ru"), std::runtime_error);

  // SemiBold counts as Bold, a name with both Bold and Regular counts as Regular, and a name with
  // no known weight gives none.
  const std::pair<const char*, std::optional<FontWeight>> weights[] = {{"Inter-SemiBold", FontWeight::Bold},
                                                                       {"Bold-Regular", FontWeight::Regular},
                                                                       {"Medium-Japan", FontWeight::Medium},
                                                                       {"Light", std::nullopt}};
  for (const auto& [name, weight] : weights) EXPECT_EQ(FontSwitcherHelper::WeightOfFontName(name), weight) << name;
}

TEST_F(LocalizationTest, EastAsianTextsGetSpacesAndAPlainStandIn) {
  // Japanese gets a space after each mark and a line break at the end, while Korean is left as
  // stored.
  for (const auto& [locale, shown] : {std::pair{"ja-JP", "A、 B。 \n"}, std::pair{"ko", "A、B。"}}) {
    Speak(locale, {{"k", "A、B。"}});
    const auto text = BuildText("<Text/><ZhComasChecker/><TranslatableText key='k'/>");
    StepFrames(4);
    EXPECT_EQ(text->GetText(), shown);
  }

  const auto title = BuildText("<TextPro/>").As<TextPro>();
  const auto plain = BuildText("<Text/>");
  plain->SetActive(false);
  title->SetAnyText("en-US", "Book", plain);
  EXPECT_FALSE(plain->GetNode()->IsActiveSelf());
  // For Korean the plain text takes over: it receives the string and is shown, and the title's
  // node is hidden.
  title->SetAnyText("ko", "책", plain);
  EXPECT_FALSE(title->GetNode()->IsActiveSelf());
  EXPECT_TRUE(plain->GetNode()->IsActiveSelf());
  EXPECT_EQ(plain->GetText(), "책");
}

}  // namespace
}  // namespace dotloom
