#include "game/ui/localization/arabic_support_helper.h"

#include "base/utf8.h"
#include "engine/text/arabic_shaper.h"
#include "game/ui/localization/orrin_text_pro.h"
#include "localization_fixture.h"

namespace dotloom {
namespace {

// Room for one word of four Latin letters on a line.
constexpr char kNarrow[] = "150 60";

TEST_F(LocalizationTest, LinesAreReversedWithinTheirParagraphsAndKeepTheirTags) {
  const std::pair<const char*, const char*> cases[] = {
      {" a b", " a b"},
      {"aaaa bbbb cccc", "cccc\nbbbb \naaaa"},
      {"aaaa bbbb\ncccc dddd\n\neeee", "bbbb\naaaa \ndddd\ncccc \n\neeee"},
      {"<b>aaaa</b> bbbb <i>cccc</i>", "<i>cccc</i>\nbbbb \n<b>aaaa</b>"},
      {"<b>é</b>aaa bb??", "bb??\n<b>é</b>aaa"},
      {"<b>aaaa <i>bbbb</i></b> cccc", "cccc\n<b><i>bbbb</i></b> \n<b>aaaa </b>"},
      {"a<aa bbbb", "bbbb\na<aa"}};
  for (const auto& [given, fixed] : cases) {
    const auto text = BuildText("<Text overflow='Truncate'/>", kNarrow);
    text->SetText(given);
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_TRUE(ArabicSupportHelper::TryFixArabicLinesImmediate(*text));
      EXPECT_EQ(text->GetText(), fixed) << "pass " << pass;
    }
  }
}

// Visual order keeps a paragraph's beginning at its right end: that is where its lines fill up, so that the short line
// is its last one, as when the language is set by hand.
TEST_F(LocalizationTest, AParagraphFillsItsFirstLinesAndLeavesTheRestToTheLast) {
  const std::pair<const char*, const char*> cases[] = {
      {"aaaa bbbb cccc", "bbbb cccc\naaaa"},
      {"aaaa bbbb cccc dddd eeee", "dddd eeee\nbbbb cccc \naaaa"},
      {"aaaa bbbb cccc\ndddd eeee ffff", "bbbb cccc\naaaa \neeee ffff\ndddd"},
  };
  for (const auto& [given, fixed] : cases) {
    const auto text = BuildText("<Text overflow='Truncate'/>", "240 60");  // Two words of four letters a line.
    text->SetText(given);
    EXPECT_TRUE(ArabicSupportHelper::TryFixArabicLinesImmediate(*text));
    EXPECT_EQ(text->GetText(), fixed);
  }
}

TEST_F(LocalizationTest, AnArabicParagraphReadsFromTopToBottomOnceItIsShownAndHasAWidth) {
  const std::vector<std::string> words = {"الإعدادات", "الخصوصية", "المساعدة"};
  Speak("ar", {{"k", Join(words, " ")}});
  const auto text = BuildText("<Text/><TranslatableText key='k'/>", "0 0");
  StepFrames(3);
  text->SetActive(false);
  text->GetNode()->SetSize({230, 300});
  text->SetActive(true);
  StepFrames(2);

  const std::vector<std::string> lines = Split(text->GetText(), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(text->Layout().lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(Trim(lines[i]), ShapeArabic(words[i]));
}

// A Latin name inside Arabic reads from the left: the paragraph is wrapped in reading order and each line set in
// visual order by itself, so that the lines read down in order, a name cut by a line break included.
TEST_F(LocalizationTest, AParagraphThatNamesLatinTitlesReadsDownInOrder) {
  const std::string reading = "صنعت الصور من Fluent Emoji والأيقونات هي Phosphor Icons كلتاهما مرخّصة";
  const std::string shaped = ShapeArabic(reading);
  const auto text = BuildText("<Text overflow='Truncate'/>", "420 60");
  text->SetText(shaped);
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_TRUE(ArabicSupportHelper::TryFixArabicLinesImmediate(*text));
    const std::vector<std::string> lines = Split(text->GetText(), '\n');
    ASSERT_GT(lines.size(), 2u) << "pass " << pass;
    std::vector<std::string> read;
    for (const std::string& line : lines) read.push_back(ReorderRightToLeft(line));
    EXPECT_EQ(Join(read, " "), ReorderRightToLeft(shaped)) << "pass " << pass;
    EXPECT_LE(Utf8::Length(lines.back()), Utf8::Length(lines.front())) << "the short line is the last";
  }
}

TEST_F(LocalizationTest, ATextSetFromCodeIsFixedOnlyWhereItsNodeAsksAndOnceItHasAWidth) {
  Speak("ar");
  const auto fixed = BuildText("<Text/><ArabicFixer/>", "0 0");
  const auto plain = BuildText("<Text/>", "0 0");
  for (const auto& text : {fixed, plain}) ArabicFixer::SetText(*text, "aaaa bbbb");
  StepFrames(2);
  EXPECT_EQ(fixed->GetText(), "aaaa bbbb") << "no width to wrap to yet";
  for (const auto& text : {fixed, plain}) text->GetNode()->SetSize({150, 60});
  StepFrames(2);
  EXPECT_EQ(fixed->GetText(), "bbbb\naaaa");
  EXPECT_EQ(plain->GetText(), "aaaa bbbb");

  Speak("de");
  ArabicFixer::SetText(*fixed, "cccc dddd");
  StepFrames(2);
  EXPECT_EQ(fixed->GetText(), "cccc dddd") << "left-to-right lines stay as they wrap";
}

TEST_F(LocalizationTest, AnAnnouncingTextFixesItselfOnlyWhenAskedAndComesToRest) {
  const auto text = BuildText("<OrrinTextPro/>", kNarrow).As<OrrinTextPro>();
  std::vector<std::string> announced;
  text->TextChanged.Add(text.Get(), [&](const std::string& value) { announced.push_back(value); });

  Speak("ru");
  text->SetText("aaaa bbbb");
  StepFrames(3);
  Speak("ar");
  text->SetText("cccc dddd");
  text->SetText("eeee dddd", /*fixArabicLines=*/false);
  StepFrames(3);
  text->SetText("aaaa cccc");
  StepFrames(10);
  EXPECT_EQ(announced, (std::vector<std::string>{"aaaa bbbb", "cccc dddd", "eeee dddd", "aaaa cccc", "cccc\naaaa"}));
}

TEST_F(LocalizationTest, TheRetryingFixGivesUpOnAChangedOrDestroyedText) {
  const auto kept = BuildText("<Text text='aaaa bbbb'/>", "0 0");
  const auto changed = kept->GetNode()->Clone(nullptr)->GetComponent<Text>();
  const auto destroyed = kept->GetNode()->Clone(nullptr)->GetComponent<Text>();
  for (const auto& text : {kept, changed, destroyed}) kept->StartRoutine(ArabicSupportHelper::TryFixArabicLines(text));
  StepFrames(2);
  changed->SetText("cccc dddd");
  destroyed->GetNode()->DestroyNow();
  for (const auto& text : {kept, changed}) text->GetNode()->SetSize({150, 60});
  StepFrames(2);
  EXPECT_EQ(kept->GetText(), "bbbb\naaaa");
  EXPECT_EQ(changed->GetText(), "cccc dddd");
}

// As a list cell is, whose first layout may be narrower than the one it settles on.
TEST_F(LocalizationTest, TheLinesAreFixedForTheWidthATextSettlesOnNotForOneItPassedThrough) {
  Speak("ar");
  const auto text = BuildText("<Text/><ArabicFixer/>", "40 60");
  ArabicFixer::SetText(*text, "aaaa bbbb");
  StepFrames();
  text->GetNode()->SetSize({150, 60});
  StepFrames(3);
  EXPECT_EQ(text->GetText(), "bbbb\naaaa");
}

}  // namespace
}  // namespace dotloom
