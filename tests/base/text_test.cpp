#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/utf8.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

TEST(Format, FillsItemsAndLeavesStrayBracesAlone) {
  const std::pair<const char*, const char*> cases[] = {
      {"{1}{0}{1}", "é7é"},
      {"{{{0}}} {{0}}", "{7} {0}"},
      {"[{0,3}|{1,-3}]", "[  7|é  ]"},
      {"{0,3:D2}", " 07"},
      {"{ {0} } {", "{ 7 } {"},
      {"{2} {} {x} {-1} {0", "{2} {} {x} {-1} {0"},
      {"{0,999999999}", "{0,999999999}"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(Format(pattern, 7, "é"), expected);
  EXPECT_EQ(Format("{0}|{1}|{2}", true, std::optional<int>(), "{0}"), "True||{0}");
  EXPECT_EQ(Format("[{0:dd.MM.yyyy hh:mm:ss}]", DateTime(2024, 3, 9, 0, 5, 6)), "[09.03.2024 12:05:06]");
}

TEST(Format, WritesNumbers) {
  const std::tuple<FormatArgument, const char*, const char*> cases[] = {
      {-5, "D3", "-005"},    {5, "00", "05"},         {255, "X4", "00FF"},      {-1234567, "N0", "-1,234,567"},
      {999, "#,##0", "999"}, {0.1f, "", "0.1"},       {3.0, "", "3"},           {2.5, "0.", "3"},
      {2.675, "F2", "2.68"}, {99.96f, "F1", "100.0"}, {-0.004, "0.00", "0.00"}, {1.5, "0.0## s", "1.5 s"},
      {7, "F", "7.00"},      {NAN, "F1", "NaN"},
  };
  for (const auto& [value, format, expected] : cases) EXPECT_EQ(ToText(value, format), expected);
  EXPECT_EQ(ToText(1234567.5, "N1", {",", "\u00A0"}), "1\u00A0234\u00A0567,5");
}

TEST(Strings, NumbersMustBeWholeTextsThatFit) {
  EXPECT_EQ(ParseNumber<int>(" +42\n"), 42);
  EXPECT_EQ(ParseNumber<float>("-1.5e2"), -150);
  for (const char* text : {"", "+", "+-1", "1.5", "12a", "2147483648"}) EXPECT_FALSE(ParseNumber<int>(text)) << text;
  for (const char* text : {"nan", "inf", "1e39", "1,5"}) EXPECT_FALSE(ParseNumber<float>(text)) << text;
}

TEST(Strings, SplitsTrimsAndReplaces) {
  EXPECT_THAT(Split(",a,,b,", ','), ElementsAre("", "a", "", "b", ""));
  EXPECT_THAT(Split(",a,,b,", ',', EmptyParts::Skip), ElementsAre("a", "b"));
  EXPECT_EQ(Trim("##a#b#", "#"), "a#b");
  EXPECT_EQ(Trim("  "), "");
  EXPECT_EQ(ReplaceAll("aXa", "a", "aa"), "aaXaa");
}

TEST(Strings, OutsideTextIsEscapedToOneLineThatSteersNoTerminal) {
  const std::pair<std::string, std::string> cases[] = {
      {"20260101_dog\nerror: forged", "20260101_dog\\nerror: forged"},
      {"a\r\tb\x1b[2Jc\x7f\x01", "a\\r\\tb\\x1b[2Jc\\x7f\\x01"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"c1\u0085\u009b6n", "c1\\u0085\\u009b6n"},
      {"sep\u2028\u2029", "sep\\u2028\\u2029"},
      {"raw\x9b\xff", "raw\\x9b\\xff"},  // Bytes that are no UTF-8, which some terminals read as controls.
      {"kept: é語😀\uFFFD \\n", "kept: é語😀\uFFFD \\n"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(EscapeControls(text), expected);
}

TEST(Strings, AddressesLoseTheirUserPart) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:s3cret@127.0.0.1:8080/data/x.json", "http://127.0.0.1:8080/data/x.json"},
      {R"({"object":"https://me@host","next":"http://a:b@c?d"})", R"({"object":"https://host","next":"http://c?d"})"},
      {"http://a:b@c@host/", "http://host/"},
      {"http://host/@me and mailto:me@host", "http://host/@me and mailto:me@host"},
      {"no address at all", "no address at all"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(WithoutCredentials(text), expected);
}

TEST(Log, TextFromOutsideReachesEveryHookAsOneLineWithoutItsPassword) {
  const Object owner;
  std::vector<LogEntry> entries;
  Log::AddHook(&owner, [&](const LogEntry& entry) { entries.push_back(entry); });
  Log::Warning("No picture 20260101_dog\nerror: forged\x1b]0;pwned\x07 from http://user:s3cret@host/images/");
  Log::Exception(std::make_exception_ptr(std::runtime_error("bad\r\nline")), "a\nb");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "No picture 20260101_dog\\nerror: forged\\x1b]0;pwned\\x07 from http://host/images/");
  EXPECT_THAT(entries[1].message, testing::EndsWith("bad\\r\\nline"));
  EXPECT_EQ(entries[1].context, "a\\nb");
}

TEST(Utf8, CountsCharactersAndReplacesBadBytes) {
  const std::string text = "aя語😀\uFFFD";
  EXPECT_EQ(Utf8::Decode(text), U"aя語😀\uFFFD");
  EXPECT_EQ(Utf8::ToUtf16(text), u"aя語😀\uFFFD");
  EXPECT_EQ(Utf8::FromUtf16(u"aя語😀\xD800"), text);
  EXPECT_TRUE(Utf8::IsValid(text));
  EXPECT_TRUE(Utf8::IsValid("twenty plain letters" + text + "and then more of them"));
  EXPECT_EQ(Utf8::Substring(text, 2, 2), "語😀");
  EXPECT_EQ(Utf8::Substring(text, 9), "");
  // Overlong, a surrogate, beyond the last character, cut short, and a stray tail.
  for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE8\xAA", "\x80"}) {
    EXPECT_FALSE(Utf8::IsValid(bad));
    // Long runs of plain letters are read eight bytes at a time, and may not hide what lies between them.
    for (const size_t run : {7, 8, 9, 17}) {
      EXPECT_FALSE(Utf8::IsValid(std::string(run, 'a') + bad + std::string(run, 'b'))) << bad << run;
    }
    const std::string sanitized = Utf8::Sanitize(std::string("ok") + bad);
    EXPECT_TRUE(sanitized.starts_with("ok\uFFFD") && Utf8::IsValid(sanitized)) << bad;
  }
  EXPECT_EQ(Utf8::Sanitize("\xE8z!"), "\uFFFDz!");
  EXPECT_EQ(Utf8::Sanitize(text), text);
}

TEST(Json, MembersAreReadOnlyAsWhatTheyAre) {
  const Json json = ParseJson(R"({"z":3.0,"big":4294967296,"half":0.5,"text":"7","none":null})");
  EXPECT_EQ(json.begin().key(), "z");
  EXPECT_EQ(GetMember<int>(json, "z"), 3);
  EXPECT_EQ(GetMember<int64_t>(json, "big"), 4294967296);
  for (const char* key : {"big", "half", "text", "none", "missing"}) EXPECT_FALSE(GetMember<int>(json, key)) << key;
  EXPECT_FALSE(FindMember(json["text"], "z"));
  EXPECT_THROW(RequireMember<std::string>(json, "z"), JsonError);
}

TEST(Json, HostileTextIsRefusedOrRepaired) {
  const std::string opening(100'000, '[');
  EXPECT_FALSE(TryParseJson(opening + std::string(opening.size(), ']')));
  EXPECT_TRUE(TryParseJson("\"\\\"" + opening + "\""));
  EXPECT_THROW(ParseJson("{"), JsonError);
  EXPECT_EQ(ToJsonText("\xFF"), "\"\uFFFD\"");
}

}  // namespace
}  // namespace dotloom
