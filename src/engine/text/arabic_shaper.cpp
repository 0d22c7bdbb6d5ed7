/*
 * Puts right-to-left text into the order a left-to-right renderer needs, and back, without
 * breaking markup. The text is scanned for tags and placeholders, split into units that remember
 * which tag pairs enclose them, permuted, and written out again with tags opened and closed
 * wherever the enclosing pairs change. Markup entries and units hold offsets into one source
 * string, so the three belong together. ShapeArabic drops marks and joins letters before that
 * scan, because both steps can shorten the text. VisualLines takes directions from a whole
 * paragraph but reorders each line by itself.
 */
#include "engine/text/arabic_shaper.h"

#include <unicode/regex.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/text/icu_strings.h"

namespace dotloom {
namespace {

using icu::UnicodeString;

// An opening or closing tag (groups: the slash, the name), or a placeholder.
constexpr char16_t kMarkupPattern[] = uR"(<(/?)([A-Za-z]+)(?:[ =][^<>]*)?>|\{\d+[^{}]*\}|%(?:\d+\$)?[@ds])";
// Markup is ordered as a number would be, which is what most placeholders become.
constexpr char16_t kStandIn = u'0';
constexpr char16_t kFirstDiacritic = 0x064B, kLastDiacritic = 0x0652;
// Serves both as the base level of a paragraph and as the remainder that marks an odd level.
constexpr UBiDiLevel kRightToLeft = 1;

// A half-open range of UTF-16 offsets in the source. The partner is an index into the same list
// and links both ends of a pair; it stays -1 for placeholders, unmatched tags and empty pairs,
// which all move as one unit.
struct Markup {
  int begin = 0, end = 0;
  UnicodeString name;  // Empty for a placeholder.
  bool closes = false;
  int partner = -1;
};

// What moves as a whole: a character or a piece of markup, inside some pairs of tags.
struct Unit {
  UChar32 code = kStandIn;
  int markup = -1;
  // Indices of the opening tags in the markup list.
  std::vector<int> openTags;  // Outermost first.
  int source = 0;             // Where it begins in the text, in UTF-16 units.
};

bool IsRightToLeft(UChar32 code) {
  const UCharDirection direction = u_charDirection(code);
  return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

bool HasRightToLeft(const UnicodeString& text) {
  for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    if (IsRightToLeft(text.char32At(i))) return true;
  }
  return false;
}

// Going by UTF-16 units is enough: the dropped range lies below the surrogates, so no pair is ever
// split.
UnicodeString WithoutDiacritics(const UnicodeString& text) {
  UnicodeString bare;
  for (int i = 0; i < text.length(); ++i) {
    if (text[i] < kFirstDiacritic || text[i] > kLastDiacritic) bare.append(text[i]);
  }
  return bare;
}

// Works on text in logical order, so it has to run before any reordering. A buffer of the input's
// length suffices, since joining can only shorten the text: lam and alef, two characters, may
// become one. On failure the text comes back unjoined.
UnicodeString JoinLetters(const UnicodeString& text) {
  std::u16string joined(text.length(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int length = u_shapeArabic(text.getBuffer(), text.length(), joined.data(), text.length(),
                                   U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK, &status);
  if (U_FAILURE(status)) return text;
  return {joined.data(), length};
}

std::vector<Markup> FindMarkup(const UnicodeString& text) {
  UErrorCode status = U_ZERO_ERROR;
  static icu::RegexMatcher matcher(kMarkupPattern, 0, status);
  std::vector<Markup> found;
  std::vector<int> open;
  for (matcher.reset(text); matcher.find();) {
    const int index = static_cast<int>(found.size());
    // The name group takes no part in a placeholder's match, so its name comes out empty.
    found.push_back({matcher.start(status), matcher.end(status), matcher.group(2, status).toLower(),
                     !matcher.group(1, status).isEmpty()});
    Markup& markup = found.back();
    if (markup.name.isEmpty()) continue;
    if (!markup.closes) {
      open.push_back(index);
      continue;
    }
    // Searched from the innermost open tag outwards. Only the match leaves the open list, so tags
    // may overlap: in "<b><i>x</b>y</i>" both pairs are found and y is inside the i pair alone.
    const auto opener = std::find_if(open.rbegin(), open.rend(), [&](int i) { return found[i].name == markup.name; });
    if (opener == open.rend()) continue;
    const int partner = *opener;
    std::erase(open, partner);
    // A pair with nothing inside is a placeholder of its own.
    if (found[partner].end == markup.begin) {
      // "<a></a>" becomes one entry from 0 to 7 with no partner. Adjacent tags are neighbours in
      // the list, so the closing one is the last entry and can simply be dropped.
      found[partner].end = markup.end;
      found.pop_back();
      continue;
    }
    markup.partner = partner;
    found[partner].partner = index;
  }
  return found;
}

// Paired tags give no unit; they only change the open list copied into the units after them.
// "a<b>c</b>" yields a at 0 with no tags and c at 4 with tag 0. An unpaired tag or a placeholder
// becomes a unit of its own.
std::vector<Unit> SplitIntoUnits(const UnicodeString& text, const std::vector<Markup>& markups) {
  std::vector<Unit> units;
  std::vector<int> open;
  int next = 0;
  for (int i = 0; i < text.length();) {
    // The entries are in text order and do not overlap, so one running index is enough.
    if (next == std::ssize(markups) || markups[next].begin != i) {
      units.push_back({text.char32At(i), -1, open, i});
      i = text.moveIndex32(i, 1);
      continue;
    }
    const Markup& markup = markups[next];
    if (markup.partner < 0) {
      units.push_back({kStandIn, next, open, i});
    } else if (markup.closes) {
      std::erase(open, markup.partner);
    } else {
      open.push_back(next);
    }
    i = markup.end;
    ++next;
  }
  return units;
}

// The embedding level of each unit: odd ones run from right to left.
std::vector<UBiDiLevel> LevelsOf(std::span<const Unit> paragraph) {
  UnicodeString text;
  for (const Unit& unit : paragraph) text.append(unit.code);
  UErrorCode status = U_ZERO_ERROR;
  const icu::LocalUBiDiPointer bidi(ubidi_open());
  ubidi_setPara(bidi.getAlias(), text.getBuffer(), text.length(), kRightToLeft, nullptr, &status);
  std::vector<UBiDiLevel> levels;
  // Stepping by code point gives one level per unit, even where a character takes two UTF-16
  // units.
  for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) levels.push_back(ubidi_getLevelAt(bidi.getAlias(), i));
  return levels;
}

// Puts a line of units in visual order by the levels of its paragraph.
void ReorderLine(std::span<Unit> line, std::span<const UBiDiLevel> levels) {
  std::vector<int32_t> order(line.size());
  // The result maps each visual position to the logical index shown there.
  ubidi_reorderVisual(levels.data(), static_cast<int32_t>(levels.size()), order.data());

  std::vector<Unit> visual;
  ptrdiff_t waitingMarks = 0;  // Reversal put them ahead of their letter; they must follow it.
  for (const int32_t logical : order) {
    Unit unit = line[logical];
    const bool isReversed = levels[logical] % 2 == kRightToLeft;
    const bool isMark = isReversed && u_charType(unit.code) == U_NON_SPACING_MARK;
    // A bracket in a reversed run must face the other way: "(" is written as ")".
    if (isReversed) unit.code = u_charMirror(unit.code);
    // A letter B with marks 1 and 2 arrives reversed as 2, 1, B. Mark 1 goes in before 2, then B
    // before both, which gives B, 1, 2.
    visual.insert(visual.end() - waitingMarks, std::move(unit));
    waitingMarks = isMark ? waitingMarks + 1 : 0;
  }
  std::ranges::move(visual, line.begin());
}

void Reorder(std::span<Unit> paragraph) {
  // The base level is right to left, so without this check a Latin "Hello." would come out as
  // ".Hello".
  if (std::ranges::none_of(paragraph, IsRightToLeft, &Unit::code)) return;
  ReorderLine(paragraph, LevelsOf(paragraph));
}

void ReorderParagraphs(std::vector<Unit>& units) {
  const auto endsParagraph = [](const Unit& unit) { return unit.code == u'\n' || unit.code == u'\r'; };
  for (auto begin = units.begin(); begin != units.end();) {
    const auto end = std::find_if(begin, units.end(), endsParagraph);
    Reorder({begin, end});
    // The line break itself keeps its place. Between "\r" and "\n" lies an empty paragraph, which
    // Reorder leaves at once.
    begin = end == units.end() ? end : end + 1;
  }
}

UnicodeString Assemble(const std::vector<Unit>& units, const UnicodeString& source,
                       const std::vector<Markup>& markups) {
  UnicodeString result;
  std::vector<int> open;
  const auto write = [&](int index) {
    result.append(source.tempSubStringBetween(markups[index].begin, markups[index].end));
  };
  const auto changeTags = [&](const std::vector<int>& wanted) {
    // Tags in the common outer part stay open. Going from [0, 2] to [0, 4] writes the closing
    // partner of 2, then opens 4. A pair whose units were moved apart is therefore written more
    // than once.
    const auto [stale, fresh] = std::ranges::mismatch(open, wanted);
    for (auto tag = open.end(); tag != stale;) write(markups[*--tag].partner);
    std::for_each(fresh, wanted.end(), write);
    open = wanted;
  };
  for (const Unit& unit : units) {
    changeTags(unit.openTags);
    if (unit.markup >= 0) {
      write(unit.markup);
    } else {
      result.append(unit.code);
    }
  }
  // Closes what the last unit left open.
  changeTags({});
  return result;
}

bool EndsParagraph(const Unit& unit) { return unit.code == u'\n' || unit.code == u'\r'; }

}  // namespace

std::vector<std::string> VisualLines(std::string_view text, std::span<const size_t> lineStarts) {
  const UnicodeString source = ToIcu(text);
  const std::vector<Markup> markups = FindMarkup(source);
  std::vector<Unit> units = SplitIntoUnits(source, markups);
  // The unit each line begins with, and one past the last for the end.
  std::vector<size_t> bounds;
  for (const size_t start : lineStarts) {
    const int at = source.moveIndex32(0, static_cast<int32_t>(start));
    // Units are still in reading order here, so their offsets ascend and can be searched. A start
    // that falls on a paired tag moves to the next unit.
    bounds.push_back(std::ranges::lower_bound(units, at, {}, &Unit::source) - units.begin());
  }
  bounds.push_back(units.size());

  std::vector<std::string> lines;
  for (auto begin = units.begin(); begin != units.end();) {
    const auto end = std::find_if(begin, units.end(), EndsParagraph);
    const std::span<Unit> paragraph(begin, end);
    const bool rightToLeft = std::ranges::any_of(paragraph, IsRightToLeft, &Unit::code);
    // Taken before any line is reordered, since ReorderLine changes the units in place.
    const std::vector<UBiDiLevel> levels = rightToLeft ? LevelsOf(paragraph) : std::vector<UBiDiLevel>();
    const size_t first = begin - units.begin(), last = end - units.begin();
    for (size_t i = 0; i + 1 < bounds.size(); ++i) {
      const size_t from = std::max(bounds[i], first), to = std::min(bounds[i + 1], last);
      // An empty paragraph matches only a line that begins exactly there. For "ab\n\ncd" with
      // starts 0, 3 and 4, the middle paragraph has first and last at 3 and gives one empty line.
      const bool inParagraph = first == last ? bounds[i] == first : bounds[i] >= first && bounds[i] < last;
      if (!inParagraph) continue;
      // The spaces a line breaks at take no side: at the end of its reading they would sit inside a Latin run.
      size_t shown = to;
      while (shown > from && u_isUWhiteSpace(units[shown - 1].code) && units[shown - 1].markup < 0) --shown;
      const std::span<Unit> line(units.begin() + from, units.begin() + shown);
      if (rightToLeft) ReorderLine(line, std::span(levels).subspan(from - first, shown - from));
      lines.push_back(FromIcu(Assemble({line.begin(), line.end()}, source, markups)));
    }
    begin = end == units.end() ? end : end + 1;
  }
  return lines;
}

std::string ReorderRightToLeft(std::string_view text) {
  const UnicodeString source = ToIcu(text);
  if (!HasRightToLeft(source)) return std::string(text);
  const std::vector<Markup> markups = FindMarkup(source);
  std::vector<Unit> units = SplitIntoUnits(source, markups);
  ReorderParagraphs(units);
  return FromIcu(Assemble(units, source, markups));
}

std::string ShapeArabic(std::string_view text) {
  const UnicodeString logical = ToIcu(text);
  if (!HasRightToLeft(logical)) return std::string(text);
  const UnicodeString joined = JoinLetters(WithoutDiacritics(logical));
  // The scan must use the joined text, as Assemble copies markup from it by offset.
  const std::vector<Markup> markups = FindMarkup(joined);
  std::vector<Unit> units = SplitIntoUnits(joined, markups);
  ReorderParagraphs(units);
  return FromIcu(Assemble(units, joined, markups));
}

bool HasRightToLeft(std::string_view text) { return HasRightToLeft(ToIcu(text)); }

}  // namespace dotloom
