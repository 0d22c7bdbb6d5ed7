/*
 * Splits shaped characters into lines for one font size and width, and stacks the lines downwards.
 * The constructor sums the advances, so that WidthOf can measure a range by one subtraction, and
 * then hands each paragraph, line feed included, to one of two greedy breakers. One fills lines
 * from the left and the other from the right, and both end each line through AddLine.
 */
#include "engine/text/line_breaker.h"

namespace dotloom {
namespace {

// In ems. They are the main typeface's for every script, so that a translation stands where the source text did.
constexpr float kAscent = 0.969f;
constexpr float kLineHeight = 1.21f;
constexpr float kTallScriptLeading = 0.25f;

}  // namespace

float FullTextSize(const TextSettings& settings) {
  return settings.bestFit && settings.maxSize > 0 ? settings.maxSize : settings.size;
}

BrokenText::BrokenText(const ShapedText& text, const TextSettings& settings, float fontSize, float width)
    : m_text(text), m_settings(settings), m_fontSize(fontSize), m_width(width), m_offsets{0} {
  const int count = static_cast<int>(text.characters.size());
  for (int i = 0; i < count; ++i) m_offsets.push_back(m_offsets.back() + AdvanceOf(i));

  const auto breakParagraph = settings.wrapFromRight ? &BrokenText::BreakFromRight : &BrokenText::BreakFromLeft;
  // Each paragraph yields a line even when it is empty: "a\n" gives two lines and an empty text
  // one. Size relies on this when it takes the last line.
  int begin = 0;
  for (int i = 0; i < count; ++i) {
    if (text.characters[i].code != U'\n') continue;
    (this->*breakParagraph)(begin, i + 1);
    begin = i + 1;
  }
  (this->*breakParagraph)(begin, count);
}

Vec2 BrokenText::Size() const {
  return {std::ranges::max(m_lines, {}, &BrokenLine::width).width, m_lines.back().Bottom()};
}

float BrokenText::SizeOf(int character) const {
  const std::optional<float>& tagged = m_text.characters[character].style.size;
  const float fullSize = FullTextSize(m_settings);
  // A tagged size shrinks with the rest: 40 in a text of full size 20, set at 10, comes out as 20.
  return tagged && fullSize > 0 ? *tagged * m_fontSize / fullSize : m_fontSize;
}

float BrokenText::AdvanceOf(int character) const { return m_text.characters[character].advance * SizeOf(character); }

float BrokenText::WidthOf(int begin, int end) const {
  while (end > begin && m_text.characters[end - 1].isSpace) --end;
  return static_cast<float>(m_offsets[end] - m_offsets[begin]);
}

bool BrokenText::Fits(int begin, int end) const {
  return !m_settings.wrap || WidthOf(begin, end) <= m_width + kTextFitTolerance;
}

void BrokenText::BreakFromLeft(int begin, int end) {
  int lastBreak = begin;
  for (int i = begin; i < end; ++i) {
    const ShapedCharacter& character = m_text.characters[i];
    if (character.canBreakBefore) lastBreak = i;
    if (character.isSpace || character.glyphCount == 0) continue;
    // Needing i > begin leaves at least one character on each line, however narrow the box. With
    // room for five equal letters, "ab cdefghij" becomes "ab ", "cdefg" and "hij"; only the second
    // break splits a word.
    while (i > begin && !Fits(begin, i + 1)) {
      const bool splits = lastBreak <= begin;
      m_splitsAWord |= splits;
      AddLine(begin, splits ? i : lastBreak);
      begin = m_lines.back().end;
    }
  }
  AddLine(begin, end);
}

void BrokenText::BreakFromRight(int begin, int end) {
  int lastBreak = end, lastCluster = end;
  for (int i = end - 1; i >= begin; --i) {
    const ShapedCharacter& character = m_text.characters[i];
    if (character.isSpace || character.glyphCount == 0) continue;
    // Here lastCluster is the nearest drawn character to the right of i, so a split never starts a
    // line at a character without a glyph.
    while (lastCluster < end && !Fits(i, end)) {
      const bool splits = lastBreak >= end;
      m_splitsAWord |= splits;
      AddLine(splits ? lastCluster : lastBreak, end);
      end = m_lines.back().begin;
    }
    lastCluster = i;
    if (character.canBreakBefore) lastBreak = i;
  }
  AddLine(begin, end);
}

void BrokenText::AddLine(int begin, int end) {
  // Starting from zero lets a line made up of small tagged text be lower than the font size; an
  // empty line has nothing else to go by.
  float size = begin == end ? m_fontSize : 0;
  bool isTall = false;
  for (int i = begin; i < end; ++i) {
    size = std::max(size, SizeOf(i));
    isTall |= m_text.characters[i].isTall;
  }
  float top = 0;
  if (!m_lines.empty()) {
    const BrokenLine& above = m_lines.back();
    // At size 100 and spacing 1 the tops lie 121 apart, or 146 when the lower line has a tall
    // script.
    top = above.top + above.height * m_settings.lineSpacing + (isTall ? kTallScriptLeading * size : 0);
  }
  m_lines.push_back({begin, end, WidthOf(begin, end), top, kAscent * size, kLineHeight * size});
}

}  // namespace dotloom
