/*
 * Feeds the table builder small source texts held in memory, keyed by locale folder and file name.
 * The first test follows a text from a variant to its base language and then to English; the
 * second gives one faulty file at a time and checks that the error names the place.
 */
#include "bake/texts/text_tables.h"

#include <gmock/gmock.h>

namespace dotloom::bake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

TEST(TextTablesTest, VariantsRestOnTheirBaseAndGapsOnEnglish) {
  // The first file mixes a comment, a CRLF ending, a blank line, a value with its own equals sign
  // and an escaped line break.
  const auto tables = BuildTextTables({{"en-US/one.txt", "# Note\na = Color\r\n\nb = x = {0}\\ny"},
                                       {"en-US/two.txt", "c = Gray"},
                                       {"en-GB/one.txt", "a = Colour"},
                                       {"es/one.txt", "a = Color es\nb = {0:N0} es"},
                                       {"es-MX/one.txt", "a = Color mx"}});
  const auto table = [&](const char* locale) { return *std::ranges::find(tables, locale, &TextTable::locale); };
  // Tables are built for locales without a source file too, such as en-AU and th.
  ASSERT_EQ(tables.size(), 22u);
  EXPECT_THAT(table("en-AU").texts, ElementsAre(Pair("a", "Colour"), Pair("b", "x = {0}\ny"), Pair("c", "Gray")));
  // Text from en-GB or en-US is no gap for an English variant.
  EXPECT_THAT(table("en-AU").gaps, IsEmpty());
  EXPECT_THAT(table("es-MX").texts, ElementsAre(Pair("a", "Color mx"), Pair("b", "{0:N0} es"), Pair("c", "Gray")));
  // Of the three texts, a is its own and b comes from es, so c alone had to fall back to English.
  EXPECT_THAT(table("es-MX").gaps, ElementsAre("c"));
  EXPECT_THAT(table("th").gaps, ElementsAre("a", "b", "c"));
}

TEST(TextTablesTest, AFaultNamesItsPlace) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"nl/a.txt", "a = {0}", "nl/a.txt: not in the folder"},
      {"ru/a.txt", "\njust words", "ru/a.txt:2: expected"},
      {"ru/a.txt", "a = {0} \xFF", "ru/a.txt:1: not UTF-8"},
      {"ru/a.txt", "b = x", "'b' has no English text"},
      {"ru/a.txt", "a = {1}", "placeholders differ"},
      {"en-US/b.txt", "a = {0}", "already in en-US/a.txt:1"},
      {"en-CA/a.txt", "a = {0} coins", "only repeats en-US/a.txt:1"}};
  for (const auto& [path, content, message] : cases) {
    // The English file is there in each case, to give the second file something to clash with.
    const std::map<std::string, std::string> sources = {{"en-US/a.txt", "a = {0} coins"}, {path, content}};
    EXPECT_THAT([&] { BuildTextTables(sources); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(message)));
  }
}

}  // namespace
}  // namespace dotloom::bake
