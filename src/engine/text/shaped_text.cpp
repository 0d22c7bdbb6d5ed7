/*
 * Turns UTF-8 text into glyphs measured in ems and marks where a line may break. ShapeText parses
 * the tags, classifies the characters, settles the font's region, shapes run by run and then marks
 * the breaks. The region has to come before the runs, because it is part of the font with which
 * faces are looked up. The line iterator and the counter are shared by all calls without a lock,
 * so shaping must stay on one thread.
 */
#include "engine/text/shaped_text.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "base/utf8.h"
#include "engine/text/font_library.h"

namespace dotloom {
namespace {

int shapedCount = 0;

UScriptCode ScriptOf(char32_t code) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(static_cast<UChar32>(code), &status);
}

// The first kana or hangul decides: "漢字かな" gives Japan. Ideographs serve several languages, so
// "漢字" alone leaves the default region.
FontRegion RegionOf(const std::vector<ShapedCharacter>& characters) {
  for (const ShapedCharacter& character : characters) {
    const UScriptCode script = ScriptOf(character.code);
    if (script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA) return FontRegion::Japan;
    if (script == USCRIPT_HANGUL) return FontRegion::Korea;
  }
  return DefaultFontRegion();
}

// Null for what is never drawn. Marks and joiners stay with the face of the letter they follow.
const FontFace* FaceOf(const ShapedCharacter& character, Font font, const FontFace* previous) {
  const auto code = static_cast<UChar32>(character.code);
  // This must come before the test for controls, since u_iscntrl also holds for format characters
  // such as the zero width joiner, which would then end the run.
  if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) return previous;
  if (u_iscntrl(code)) return nullptr;
  if (previous && ScriptOf(character.code) == USCRIPT_INHERITED && previous->Has(character.code)) return previous;
  // The font is this call's own copy, so bold does not spread to later characters.
  if (character.style.bold) font.weight = FontWeight::Bold;
  return FindFontFace(character.code, font);
}

void ShapeRun(ShapedText& text, const FontFace& face, size_t begin, size_t end) {
  std::u32string codes;
  for (size_t i = begin; i < end; ++i) codes += text.characters[i].code;
  for (ShapedGlyph glyph : face.Shape(codes)) {
    // The face counts from the start of the run: index 2 in a run that begins at 5 is character 7
    // of the text.
    glyph.character += static_cast<int>(begin);
    ShapedCharacter& character = text.characters[glyph.character];
    // First glyph and count describe a range, so the glyphs of one character must lie side by
    // side. A character merged into a ligature before it keeps a count and an advance of zero.
    if (character.glyphCount++ == 0) character.firstGlyph = static_cast<int>(text.glyphs.size());
    character.advance += glyph.advance;
    text.glyphs.push_back(glyph);
  }
}

// A run ends where the face or the size changes.
void ShapeRuns(ShapedText& text) {
  const std::vector<ShapedCharacter>& characters = text.characters;
  const FontFace* runFace = nullptr;
  size_t begin = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    const FontFace* face = FaceOf(characters[i], text.font, runFace);
    // Italic and colour are not compared, so a colour tag inside a word leaves its ligatures and
    // joined letters whole.
    if (face == runFace && characters[i].style.size == characters[begin].style.size) continue;
    if (runFace) ShapeRun(text, *runFace, begin, i);
    runFace = face;
    begin = i;
  }
  if (runFace) ShapeRun(text, *runFace, begin, characters.size());
}

icu::BreakIterator* LineBreaker() {
  static const std::unique_ptr<icu::BreakIterator> breaker = [] {
    UErrorCode status = U_ZERO_ERROR;
    return std::unique_ptr<icu::BreakIterator>(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  }();
  return breaker.get();
}

bool IsHangul(char32_t code) { return ScriptOf(code) == USCRIPT_HANGUL; }

// What may stand inside a word of hangul: letters, digits and ideographs, of any script.
bool IsWordLetter(char32_t code) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(code), UCHAR_LINE_BREAK)) {
    case U_LB_H2:
    case U_LB_H3:
    case U_LB_JL:
    case U_LB_JV:
    case U_LB_JT:
    case U_LB_ALPHABETIC:
    case U_LB_HEBREW_LETTER:
    case U_LB_NUMERIC:
    case U_LB_AMBIGUOUS:
    case U_LB_IDEOGRAPHIC: return true;
    default: return false;
  }
}

// Korean puts spaces between its words, so a word of hangul breaks only where a Latin word would. Ideographs and kana
// beside no hangul still break between any two characters.
bool JoinsHangulWord(char32_t before, char32_t after) {
  // No break between 한 and 국, nor between 한 and 5; between 中 and 文 neither is hangul, so the
  // iterator's break stands.
  return (IsHangul(before) || IsHangul(after)) && IsWordLetter(before) && IsWordLetter(after);
}

void MarkBreaks(std::vector<ShapedCharacter>& characters) {
  icu::BreakIterator* breaker = LineBreaker();
  // Without an iterator no character is marked, and a line that is too wide can only be split
  // inside a word.
  if (!breaker) return;
  // Punctuation that was moved to the left of a right-to-left word looks as if it belonged to the word before.
  const auto isArabic = [](const ShapedCharacter& character) { return ScriptOf(character.code) == USCRIPT_ARABIC; };
  const bool onlyAtSpaces = std::ranges::any_of(characters, isArabic);

  icu::UnicodeString units;
  for (const ShapedCharacter& character : characters) units.append(static_cast<UChar32>(character.code));
  breaker->setText(units);
  int32_t offset = 0, nextBreak = breaker->next();
  bool followsSpace = false;
  char32_t previous = 0;
  for (ShapedCharacter& character : characters) {
    bool isBoundary = offset == nextBreak;
    // The iterator moves on even if the hangul rule then refuses this break; otherwise offset
    // would pass nextBreak and no later boundary would match.
    if (isBoundary) nextBreak = breaker->next();
    isBoundary &= !JoinsHangulWord(previous, character.code);
    character.canBreakBefore = onlyAtSpaces ? followsSpace && !character.isSpace : isBoundary;
    followsSpace = character.isSpace;
    previous = character.code;
    // The iterator counts UTF-16 units, and a character above U+FFFF takes two: in "A😀B" the
    // offsets are 0, 1 and 3.
    offset += U16_LENGTH(character.code);
  }
}

ShapedCharacter Classify(const StyledCharacter& styled) {
  ShapedCharacter character{styled};
  // A tab is a control and would get no face, so a space takes its place.
  if (character.code == U'\t') character.code = U' ';
  const UScriptCode script = ScriptOf(character.code);
  // ICU leaves no-break spaces out of this, so they keep their width at the end of a line.
  character.isSpace = u_isWhitespace(static_cast<UChar32>(character.code));
  character.isTall = script == USCRIPT_ARABIC || script == USCRIPT_THAI;
  return character;
}

}  // namespace

ShapedText ShapeText(std::string_view text, Font font, bool richText) {
  ++shapedCount;
  const std::u32string codes = Utf8::Decode(text);
  ShapedText shaped{font, static_cast<int>(codes.size()), {}, {}};
  for (const StyledCharacter& styled : richText ? ParseRichText(codes) : ParsePlainText(codes)) {
    shaped.characters.push_back(Classify(styled));
  }
  // Kept in the result because the layout later looks up the ellipsis with this same font.
  if (font.region == FontRegion::Automatic) shaped.font.region = RegionOf(shaped.characters);
  ShapeRuns(shaped);
  MarkBreaks(shaped.characters);
  return shaped;
}

int ShapedTextCount() { return shapedCount; }

}  // namespace dotloom
