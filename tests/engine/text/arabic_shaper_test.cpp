/*
 * Checks that Arabic comes out joined and in display order, and that case mapping follows Unicode,
 * each by comparing whole strings.
 */
#include "engine/text/arabic_shaper.h"

#include <gtest/gtest.h>

#include "engine/text/text_case.h"

namespace dotloom {
namespace {

// Escapes, so that an editor cannot reorder them. Each word as typed, then joined and from left to right.
const std::string kFrom = "\u0645\u0646", kFromShown = "\uFEE6\uFEE3";
// Alef does not join the letter after it, so the last beh keeps its isolated form and, read from
// the left, comes first.
const std::string kDoor = "\u0628\u0627\u0628", kDoorShown = "\uFE8F\uFE8E\uFE91";

TEST(ArabicShaper, JoinsLettersAndOrdersThemForDisplay) {
  // Runs that read left to right, such as numbers, placeholders and links, move as a whole but
  // keep their inner order. Vowel marks are dropped, lam and alef merge into one character, and
  // each line is ordered by itself.
  const std::pair<std::string, std::string> cases[] = {
      {kFrom + " " + kDoor + "!", "!" + kDoorShown + " " + kFromShown},
      {"\u0645\u0650\u0646\u0652", kFromShown},
      {"\u0644\u0627", "\uFEFB"},
      {kFrom + " 120 (Dotloom app)", "(Dotloom app) 120 " + kFromShown},
      {"{0} " + kFrom + " {1:N0} %2$@", "%2$@ {1:N0} " + kFromShown + " {0}"},
      {kFrom + " <b>" + kDoor + "</b>", "<b>" + kDoorShown + "</b> " + kFromShown},
      {"<color=#FF0000>" + kFrom + " <a href=x>" + kDoor + "</a></color>",
       "<color=#FF0000><a href=x>" + kDoorShown + "</a> " + kFromShown + "</color>"},
      {kFrom + " <a href=x></a>", "<a href=x></a> " + kFromShown},
      {kFrom + " https://example.org/a", "https://example.org/a " + kFromShown},
      {kFrom + "\nHello!\r\n" + kDoor, kFromShown + "\nHello!\r\n" + kDoorShown},
      {"", ""},
  };
  for (const auto& [typed, shown] : cases) EXPECT_EQ(ShapeArabic(typed), shown);
}

TEST(TextCase, FollowsUnicodeAndOnlyTheLocaleAskedFor) {
  EXPECT_EQ(ToUpperCase("größe, цвет, pil"), "GRÖSSE, ЦВЕТ, PIL");
  EXPECT_EQ(ToUpperCase("pil", "tr-TR"), "PİL");
  EXPECT_EQ(ToLowerCase("ЦВЕТ I"), "цвет i");
}

}  // namespace
}  // namespace dotloom
