/*
 * Shapes short texts, lays them out in a box and checks line starts, glyph styles, sizes and
 * cut-offs. Many boxes are measured from sample text with WidthOf rather than given in pixels, so
 * those expectations do not depend on the font's exact metrics. Line starts and character
 * positions are indices into the source text, tags included.
 */
#include "engine/text/text_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/font_library.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

constexpr TextSettings kTopLeft{.size = 40, .alignment = TextAlignment::TopLeft};

ShapedText Shape(std::string_view text) { return ShapeText(text, {}, /*richText=*/true); }

float WidthOf(std::string_view text, const TextSettings& settings = kTopLeft) {
  return PreferredTextWidth(Shape(text), settings);
}

std::vector<int> LineStarts(const TextLayout& layout) {
  std::vector<int> starts;
  for (const TextLine& line : layout.lines) starts.push_back(line.start);
  return starts;
}

TEST(TextLayout, BreaksLinesWhereEachScriptAllows) {
  // The box is as wide as roomFor. Starts count characters, not bytes: in the row with the bold
  // word, the second line begins at the tag itself, 3, and the last at 14. With no room at all,
  // each word still gets its line.
  const struct {
    std::string_view text, roomFor;
    std::vector<int> starts;
  } cases[] = {
      {"one two three", "one two", {0, 8}},
      {"one two", "one two", {0}},
      {"a\n\nb\n", "wide", {0, 2, 3, 5}},
      {"mmmmmmm", "mmm", {0, 3, 6}},
      {"a b", "", {0, 2}},
      {"да <b>нет</b> да", "<b>нет</b>", {0, 3, 14}},
      {"a 10\u00A0km", "10 km ,", {0, 2}},
      {"ระบายสีรูปภาพ", "ระบายสีรู", {0, 7}},
      {"ぬりえ。です", "ぬりえ", {0, 2, 5}},  // A full stop never opens a line.
      // Korean breaks at its spaces, and a word too long for a line only where it must.
      {"그림을 색칠해요", "그림을 색", {0, 4}},
      {"새 3D모델을 열어요", "새 3D모델", {0, 2, 8}},
      {"색칠하기놀이", "색칠하", {0, 3}},
      {"漢字かな가", "漢字か", {0, 3}},
      {"", "", {0}},
  };
  for (const auto& [text, roomFor, starts] : cases) {
    EXPECT_EQ(LineStarts(LayOutText(Shape(text), kTopLeft, {WidthOf(roomFor), 1000})), starts) << text;
  }
}

TEST(TextLayout, TakesRightToLeftLinesFromTheRight) {
  TextSettings settings = kTopLeft;
  // Lines are filled from the end of the paragraph: the top line takes the last two words, from 3,
  // and the word left over, at 0, goes below. The newline still separates, so "b" follows at 9.
  settings.wrapFromRight = true;
  const TextLayout layout = LayOutText(Shape("aa aa aa\nb"), settings, {WidthOf("aa aa"), 1000});
  EXPECT_THAT(LineStarts(layout), ElementsAre(3, 0, 9));
}

TEST(TextLayout, AlignsWithoutCountingSpacesAtTheEnd) {
  const Vec2 box(500, 300);
  // The room that "Hi" leaves in the box. y grows upwards, so text at the top has its lower corner
  // at spare.y. If the spaces at the end counted, the centered and right-aligned cases would land
  // too far left.
  const Vec2 spare = box - Vec2(WidthOf("Hi"), PreferredTextHeight(Shape("Hi"), kTopLeft, box.x));
  const std::pair<TextAlignment, Vec2> cases[] = {{TextAlignment::TopLeft, {0, spare.y}},
                                                  {TextAlignment::Center, spare / 2.0f},
                                                  {TextAlignment::BottomRight, {spare.x, 0}}};
  for (const auto& [alignment, corner] : cases) {
    const TextLayout layout = LayOutText(Shape("Hi  "), {.size = 40, .alignment = alignment}, box);
    EXPECT_LT(glm::distance(layout.CharacterRect(0).Min(), corner), 0.01f) << EnumName(alignment);
  }
}

TEST(TextLayout, TagsStyleTheirWordsAndTakeNoRoom) {
  const TextLayout layout =
      LayOutText(Shape("<color=#F00>a<B>a</B></color><size=80><i>a</i></size>a"), kTopLeft, {1000, 1000});
  ASSERT_EQ(layout.glyphs.size(), 4u);
  EXPECT_EQ(layout.glyphs[1].color, Color(1, 0, 0));
  EXPECT_NE(layout.glyphs[1].face, layout.glyphs[0].face);
  EXPECT_TRUE(layout.glyphs[2].italic);
  EXPECT_FALSE(layout.glyphs[3].color || layout.glyphs[3].italic);
  // Index 11 is the closing bracket of the color tag. Index 41 is the letter at size 80 and 53 the
  // last one, back at 40, hence twice the width.
  EXPECT_EQ(layout.characters[11].width, 0);
  EXPECT_FLOAT_EQ(layout.characters[41].width, 2 * layout.characters[53].width);

  for (const std::string_view stray : {"1<2>0", "<b", "<<u>>", "<color=>", "<size=nan>", "<size=-4>", "<"}) {
    EXPECT_EQ(Shape(stray).characters.size(), stray.size()) << stray;
  }
}

TEST(TextLayout, BestFitTakesTheLargestSizeThatKeepsWordsWhole) {
  const TextSettings fit{.size = 60, .bestFit = true, .minSize = 20};
  const ShapedText text = Shape("Wonderful work");
  EXPECT_EQ(LayOutText(text, fit, {1000, 1000}).fontSize, 60);
  // At 38 "Wonderful" would be wider than the box and have to be split, so 37 is the answer, with
  // the second word on its own line. With no room at all the size stops at minSize.
  EXPECT_EQ(LayOutText(text, fit, {WidthOf("Wonderful", {.size = 37}), 1000}).fontSize, 37);
  EXPECT_EQ(LayOutText(text, fit, {1000, PreferredTextHeight(text, {.size = 59}, 1000)}).fontSize, 59);
  EXPECT_EQ(LayOutText(text, fit, {0, 0}).fontSize, 20);
}

TEST(TextLayout, CutsWhatDoesNotFit) {
  TextSettings settings = kTopLeft;
  const ShapedText text = Shape("one two one two one two");
  const Vec2 box(WidthOf("one two"), 100);
  EXPECT_EQ(LayOutText(text, settings, box).lines.size(), 3u);

  settings.overflow = TextOverflow::Truncate;
  const TextLayout cut = LayOutText(text, settings, box);
  EXPECT_THAT(LineStarts(cut), ElementsAre(0, 8));
  // Character 16 opens the third line, which a height of 100 has no room for. A cut character
  // stays in the list with no width, and the first line is kept even at a height of 1.
  EXPECT_EQ(cut.characters[16].width, 0);
  EXPECT_EQ(LayOutText(text, settings, {box.x, 1}).lines.size(), 1u);

  settings.overflow = TextOverflow::Ellipsis;
  for (const bool wrap : {true, false}) {
    settings.wrap = wrap;
    const TextLayout layout = LayOutText(text, settings, box);
    EXPECT_EQ(layout.glyphs.back().id, Shape("…").glyphs.front().id);
    EXPECT_LE(layout.size.x, box.x);
  }
}

TEST(Fonts, EachScriptFindsItsFace) {
  // The locale decides between regional forms of a Han character, but kana or hangul in the same
  // text overrides it, so the row with kana is Japanese even under "zh".
  const struct {
    std::string_view text, locale, family;
  } cases[] = {
      {"Ж", "ja", "Inter"},
      {"ﻣ", "ar", "Noto Sans Arabic"},
      {"ก", "th", "Noto Sans Thai"},
      {"骨", "ja-JP", "Noto Sans CJK JP"},
      {"骨", "zh-Hans", "Noto Sans CJK SC"},
      {"骨", "zh_TW", "Noto Sans CJK TC"},
      {"骨の", "zh", "Noto Sans CJK JP"},
      {"骨뼈", "en", "Noto Sans CJK KR"},
      {"✏", "en", "Noto Sans Symbols2"},
  };
  for (const auto& [text, locale, family] : cases) {
    SetDefaultFontLocale(locale);
    EXPECT_EQ(Shape(text).glyphs.at(0).face->Family(), family) << text << ' ' << locale;
  }
  // The default locale is shared state, so it is put back before anything else is looked up.
  SetDefaultFontLocale("");
  EXPECT_NE(FindFontFace(U'a', {FontWeight::Medium}), FindFontFace(U'a', {FontWeight::Regular}));
  EXPECT_NE(FindFontFace(U'a', {FontWeight::Medium}), FindFontFace(U'a', {FontWeight::Bold}));
  EXPECT_TRUE(Shape("\U0010FFFD\x01").glyphs.empty()) << "no box stands in for a missing glyph";

  const Font font{FontWeight::Bold, FontRegion::Korea};
  EXPECT_EQ(Font::FromName(font.Name()), font);
  EXPECT_FALSE(Font::FromName("Bold-Mars"));
}

}  // namespace
}  // namespace dotloom
