/*
 * Checks how a locale leads to a table of texts, and a key to its text. StartOnDevice goes through
 * the embedded tables, while Speak hands the manager a table made in the test. The manager is one
 * shared instance, so the fixture resets it after a test, and DebugInit sets its language within
 * one. Where shaping or fallback is the subject, the tables are asked directly through Item.
 */
#include <gmock/gmock.h>

#include "base/nrbf/nrbf.h"
#include "engine/assets/embedded_files.h"
#include "engine/text/arabic_shaper.h"
#include "localization_fixture.h"

namespace dotloom {
namespace {

TEST_F(LocalizationTest, LoadsTheTableThatServesTheDeviceLocale) {
  // Both separators are accepted. A region without a table takes one of its language, pt_AO going
  // to pt-PT and not to pt-BR, and a language without one takes en-US. zh-TW names no script and
  // gets zh-Hans.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"pt_AO", "pt-PT", "Definições"}, {"pt_BR", "pt-BR", "Configurações"}, {"nl_NL", "en-US", "Settings"},
      {"en_IN", "en-US", "Settings"},   {"es_US", "es", "Ajustes"},          {"fr_BE", "fr-FR", "Réglages"},
      {"zh-TW", "zh-Hans", "设置"},     {"zh_Hant_HK", "zh-Hant", "設定"},   {"ja", "en-US", "Settings"},
      {"", "en-US", "Settings"}};
  for (const auto& [device, locale, title] : cases) {
    StartOnDevice(device);
    EXPECT_EQ(m_manager.CurrentLocale(), locale) << device;
    EXPECT_EQ(m_manager.GetString("settings"), title) << device;
  }
}

TEST_F(LocalizationTest, ANewSessionInAnotherLanguageTakesThatLanguagesTable) {
  StartOnDevice("ru_RU");
  ASSERT_EQ(m_manager.GetString("settings"), "Настройки");
  Application::Configure({.locale = "de_AT"});
  // No DebugInit comes first, so Init itself has to notice that the device's language is no longer
  // that of the loaded table.
  m_manager.Init();
  EXPECT_EQ(m_manager.CurrentLocale(), "de-DE");
  EXPECT_EQ(m_manager.GetString("settings"), "Einstellungen");
}

TEST_F(LocalizationTest, EveryLocaleIsEmbeddedAndServedAlike) {
  const FolderSource server(EmbeddedFiles::ContentRoot());
  ASSERT_EQ(m_manager.SupportLocales().size(), 22u);
  for (const std::string& locale : m_manager.SupportLocales()) {
    const std::string name = "lockit_" + ReplaceAll(locale, "-", "_") + ".bin";
    const auto embedded = EmbeddedFiles::Source()->Read(name);
    ASSERT_TRUE(embedded) << name;
    // The served copy must match the embedded one byte for byte, under the same name, such as
    // lockit_pt_BR.bin for pt-BR.
    EXPECT_EQ(server.Read("data/lockit/" + name), embedded) << name;
    const auto table = Nrbf::Read<std::shared_ptr<OneLanguageLockitInfo>>(*embedded);
    EXPECT_EQ(table->Language(), locale);
    EXPECT_THAT(table->Item("settings_version_with_number", true), testing::HasSubstr("{0}")) << name;
  }
}

TEST_F(LocalizationTest, AnswersTheKeyUntilATableHasItsText) {
  const Object listener;
  int updates = 0;
  m_manager.LockitUpdated.Add(&listener, [&] { ++updates; });
  EXPECT_EQ(m_manager.GetString("hello\r\n"), "hello");

  // Line breaks around a stored text are dropped but its trailing space stays, and an empty text
  // counts as missing, so that its key is shown.
  Speak("de-DE", {{"hello", "\nHallo \r\n"}, {"blank", ""}, {"get_wand", "Lasso holen"}});
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(m_manager.GetString("hello\r\n"), "Hallo ");
  EXPECT_EQ(m_manager.GetString(LockitKeys::get_wand), "Lasso holen");
  EXPECT_EQ(m_manager.GetString("blank"), "blank");
  EXPECT_EQ(m_manager.GetString("missing"), "missing");

  Application::Configure({.locale = "de_DE"});
  m_manager.Init();  // A new session in the same language must not fall back on the shipped table.
  EXPECT_EQ(m_manager.GetString("hello"), "Hallo ");
  m_manager.DebugInit("ru");
  EXPECT_FALSE(m_manager.Inited());
}

TEST_F(LocalizationTest, ShapesArabicOnlyOnRequestAndKeepsTagsAndLinks) {
  const std::string stored = "[[[مرحبا]]] <b>b</b> https://example.com";
  OneLanguageLockitInfo table("ar", {{"k", stored}}, std::nullopt);
  // The table has no locale of its own and takes the manager's at its first Item call, so the
  // language must be set before that.
  m_manager.DebugInit("ar");
  EXPECT_EQ(table.Item("k", false), stored);
  m_manager.DebugInit("ru");  // The table has settled on its locale by now.
  // The Arabic word stood first and moves to the right end in visual order, without its brackets,
  // while the tag and the link still read from the left.
  EXPECT_EQ(table.Item("k", true), "<b>b</b> https://example.com " + ShapeArabic("مرحبا"));
  EXPECT_EQ(OneLanguageLockitInfo("ar", {{"k", stored}}, std::nullopt).Item("k", true), stored);
}

TEST_F(LocalizationTest, TheTableOfAllLanguagesFallsBackByLanguageThenToEnglish) {
  const NewLockitInfo table(NewLockitInfo::Texts{
      {"k", {{"en-US", "color"}, {"pt-PT", "cor"}, {"pt-BR", "tinta"}, {"ru", ""}, {"ar", "لون"}}}});
  m_manager.DebugInit("pt-BR");
  EXPECT_EQ(table.Item("k", std::nullopt, true), "tinta");
  EXPECT_EQ(table.Item("k", "pt_AO", true), "cor");
  EXPECT_EQ(table.Item("k", "ar_EG", true), ShapeArabic("لون"));
  // The ru text exists but is empty, and so gives way to English as a missing one would.
  EXPECT_EQ(table.Item("k", "ru-RU", true), "color");
  EXPECT_EQ(table.Item("other", "en-US", true), "other");
}

TEST_F(LocalizationTest, GroupsDigitsAsTheLocaleDoes) {
  // Some locales leave four digits whole, and regions of one language can differ: fr-FR splits
  // 1234 where fr-CA does not. nl-NL gets no grouping here.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"en-US", "1,234", "12,345"}, {"es", "1234", "12.345"},     {"es-MX", "1234", "12 345"},
      {"pt-PT", "1234", "12.345"},  {"pt-BR", "1.234", "12.345"}, {"ru", "1 234", "12 345"},
      {"fr-FR", "1 234", "12 345"}, {"fr-CA", "1234", "12 345"},  {"pl", "1234", "12 345"},
      {"de-DE", "1.234", "12.345"}, {"ar", "1,234", "12,345"},    {"nl-NL", "1234", "12345"}};
  for (const auto& [locale, four, five] : cases) {
    Application::Configure({.locale = locale});
    EXPECT_EQ(LocalizationManager::LocalizationNumber("999"), "999") << locale;
    EXPECT_EQ(LocalizationManager::LocalizationNumber("1234"), four) << locale;
    EXPECT_EQ(LocalizationManager::LocalizationNumber("12345"), five) << locale;
  }
  // The device is still at nl-NL from the loop, which groups nothing, so these results come from
  // the locale passed in.
  EXPECT_EQ(LocalizationManager::LocalizationNumber("123456", "en-US"), "123,456");
  EXPECT_EQ(LocalizationManager::LocalizationNumber("1234567", "it"), "1.234.567");
}

}  // namespace
}  // namespace dotloom
