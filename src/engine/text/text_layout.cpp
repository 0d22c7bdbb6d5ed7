/*
 * Places shaped glyphs in a box whose y axis points up from its lower edge. LayOutText builds a
 * Typesetter, which picks the font size and then breaks the text at that size. Run counts the
 * lines to show, places their glyphs and character boxes, and gives a box to every other source
 * position, such as those inside tags. The finished TextLayout answers where a character or caret
 * stands from its lines and boxes alone.
 */
#include "engine/text/text_layout.h"

#include "engine/text/font_library.h"
#include "engine/text/line_breaker.h"

namespace dotloom {
namespace {

constexpr char32_t kEllipsis = U'…';
constexpr int kAlignmentsPerRow = 3;

// The share of the spare room that goes to the left of the text, and above it.
Vec2 SpareShare(TextAlignment alignment) {
  // Relies on the alignments being numbered in rows of three, from the top left: index 5 gives (2,
  // 1) / 2 = (1, 0.5), all spare room to the left and half of it above.
  const int index = static_cast<int>(alignment);
  return Vec2(index % kAlignmentsPerRow, index / kAlignmentsPerRow) / 2.0f;
}

float ChooseFontSize(const ShapedText& text, const TextSettings& settings, Vec2 box) {
  const auto fits = [&](float size) {
    const BrokenText broken(text, settings, size, box.x);
    // A size that cuts a word is refused even if the lines would fit the box.
    return !broken.SplitsAWord() && glm::all(glm::lessThanEqual(broken.Size(), box + kTextFitTolerance));
  };
  float tooLarge = FullTextSize(settings);
  if (!settings.bestFit || fits(tooLarge)) return tooLarge;
  // The minimum is never tried, so it is the answer even when the text does not fit at that size.
  float best = std::min(settings.minSize, tooLarge);
  while (true) {
    // Halves the range over whole sizes. From 10 to 40, with 22 the largest that fits, it tries
    // 25, 17, 21, 23 and 22, and stops when no whole size is left between the bounds.
    const float middle = std::ceil((best + tooLarge) / 2 - 0.5f);
    if (!(middle > best && middle < tooLarge)) return best;
    (fits(middle) ? best : tooLarge) = middle;
  }
}

class Typesetter {
 public:
  Typesetter(const ShapedText& text, const TextSettings& settings, Vec2 box)
      : m_text(text),
        m_settings(settings),
        m_box(box),
        m_fontSize(ChooseFontSize(text, settings, box)),
        m_broken(text, settings, m_fontSize, box.x) {}

  // Moves the layout out, so it can be called only on an object about to go.
  TextLayout Run() && {
    const std::vector<BrokenLine>& lines = m_broken.Lines();
    const size_t shown = CountShownLines();
    m_layout.fontSize = m_fontSize;
    // Set before any line is placed, because PlaceLine aligns by the full height. There is at
    // least one line shown.
    m_layout.size.y = lines[shown - 1].Bottom();
    m_layout.isCut = shown < lines.size();
    // The extra place is for the caret at the end; the empty last line of "a\n" starts there, at
    // 2.
    m_boxes.resize(m_text.sourceLength + 1);
    for (size_t i = 0; i < shown; ++i) PlaceLine(lines[i], i + 1 == shown && shown < lines.size());
    FillGaps();
    return std::move(m_layout);
  }

 private:
  size_t CountShownLines() const {
    const std::vector<BrokenLine>& lines = m_broken.Lines();
    if (m_settings.overflow == TextOverflow::Overflow) return lines.size();
    // The first line is shown even in a box too low for it.
    size_t count = 1;
    while (count < lines.size() && lines[count].Bottom() <= m_box.y + kTextFitTolerance) ++count;
    return count;
  }

  // Right after the previous character's source, so tags that precede a line's first character
  // belong to that line: in "a\n<b>c" the second line starts at 2, not at 5.
  int SourceStart(int character) const { return character == 0 ? 0 : m_text.characters[character - 1].source + 1; }

  void PlaceLine(BrokenLine line, bool isCutAfter) {
    const bool isTooWide = line.width > m_box.x + kTextFitTolerance;
    const bool needsEllipsis = m_settings.overflow == TextOverflow::Ellipsis && (isCutAfter || isTooWide);
    // If no face yields an ellipsis, the line stays at its full width.
    const std::optional<ShapedGlyph> ellipsis = needsEllipsis ? ShapeEllipsis() : std::nullopt;
    const float ellipsisWidth = ellipsis ? ellipsis->advance * m_fontSize : 0;
    if (ellipsis) Shorten(line, m_box.x - ellipsisWidth);

    const float width = line.width + ellipsisWidth;
    const Vec2 spare = (m_box - Vec2(width, m_layout.size.y)) * SpareShare(m_settings.alignment);
    const float top = m_box.y - spare.y - line.top;
    const float baseline = top - line.ascent;
    // Added before its characters are placed, since PlaceCharacters takes the last line's index.
    m_layout.lines.push_back({SourceStart(line.begin), spare.x, width, top, baseline, line.height});
    m_layout.size.x = std::max(m_layout.size.x, width);

    const bool fromRight = m_settings.wrapFromRight;
    // In text wrapped from the right the ellipsis stands at the left end, and the characters move
    // over to make room.
    PlaceCharacters(line, {spare.x + (fromRight ? ellipsisWidth : 0), baseline});
    if (!ellipsis) return;
    const Vec2 pen(spare.x + (fromRight ? 0 : line.width), baseline);
    m_layout.glyphs.push_back({ellipsis->face, ellipsis->id, pen, m_fontSize, false, {}});
    m_layout.isCut = true;
  }

  std::optional<ShapedGlyph> ShapeEllipsis() const {
    const FontFace* face = FindFontFace(kEllipsis, m_text.font);
    if (!face) return std::nullopt;
    const std::vector<ShapedGlyph> glyphs = face->Shape({&kEllipsis, 1});
    return glyphs.empty() ? std::nullopt : std::optional(glyphs.front());
  }

  void Shorten(BrokenLine& line, float width) const {
    // Stops at an empty line when the ellipsis alone is wider than the box.
    while (line.begin < line.end && line.width > width) {
      m_settings.wrapFromRight ? ++line.begin : --line.end;
      line.width = m_broken.WidthOf(line.begin, line.end);
    }
  }

  void PlaceCharacters(const BrokenLine& line, Vec2 pen) {
    const int lineIndex = static_cast<int>(m_layout.lines.size()) - 1;
    // Gives an empty line, or tags at its start, a place for the caret. The first character
    // replaces it if it has the same source index.
    m_boxes[SourceStart(line.begin)] = {pen.x, 0, lineIndex};
    for (int i = line.begin; i < line.end; ++i) {
      const ShapedCharacter& character = m_text.characters[i];
      const float size = m_broken.SizeOf(i);
      m_boxes[character.source] = {pen.x, m_broken.AdvanceOf(i), lineIndex};
      for (const ShapedGlyph& glyph : std::span(m_text.glyphs).subspan(character.firstGlyph, character.glyphCount)) {
        const TextStyle& style = character.style;
        // Spaces draw nothing but still move the pen.
        if (!character.isSpace) {
          m_layout.glyphs.push_back({glyph.face, glyph.id, pen + glyph.offset * size, size, style.italic, style.color});
        }
        pen.x += glyph.advance * size;
      }
    }
  }

  // Whatever was not placed stands, with no width, right after the character before it.
  void FillGaps() {
    CharacterBox after{m_layout.lines.front().left, 0, 0};
    for (const std::optional<CharacterBox>& placed : m_boxes) {
      // Characters cut away at the end all gather at the right edge of the last one placed.
      const CharacterBox& box = m_layout.characters.emplace_back(placed.value_or(after));
      after = {box.left + box.width, 0, box.line};
    }
  }

  const ShapedText& m_text;
  const TextSettings& m_settings;
  Vec2 m_box;
  // Must stay declared before m_broken, whose initialiser reads it.
  float m_fontSize;
  BrokenText m_broken;
  std::vector<std::optional<CharacterBox>> m_boxes;
  TextLayout m_layout;
};

}  // namespace

Rect TextLayout::Bounds() const {
  return {std::ranges::min(lines, {}, &TextLine::left).left, lines.front().top - size.y, size.x, size.y};
}

Rect TextLayout::CharacterRect(int index) const {
  // There is a box even for an empty text, so the clamped index is valid; the index after the last
  // character gives the caret's place at the end.
  const CharacterBox& box = characters[Clamp(index, 0, static_cast<int>(characters.size()) - 1)];
  const TextLine& line = lines[box.line];
  return {box.left, line.top - line.height, box.width, line.height};
}

int TextLayout::GapAt(Vec2 point) const {
  // A point above the text falls on the first line, and one below it on the last.
  int line = 0;
  while (line + 1 < std::ssize(lines) && point.y <= lines[line + 1].top) ++line;
  int nearest = 0;
  float leastDistance = std::numeric_limits<float>::infinity();
  for (int i = 0; i < std::ssize(characters); ++i) {
    // Measured to left edges, so a point past the middle of a letter finds the gap after it.
    const float distance = std::abs(characters[i].left - point.x);
    // The last of equals wins, so that a gap never parts a letter from its marks.
    if (characters[i].line != line || distance > leastDistance + kTextFitTolerance) continue;
    nearest = i;
    leastDistance = distance;
  }
  return nearest;
}

TextLayout LayOutText(const ShapedText& text, const TextSettings& settings, Vec2 box) {
  return Typesetter(text, settings, box).Run();
}

float PreferredTextWidth(const ShapedText& text, const TextSettings& settings) {
  // With endless width only line feeds end a line.
  return BrokenText(text, settings, FullTextSize(settings), std::numeric_limits<float>::infinity()).Size().x;
}

float PreferredTextHeight(const ShapedText& text, const TextSettings& settings, float width) {
  return BrokenText(text, settings, FullTextSize(settings), width).Size().y;
}

// Alignments already centred or to the right stay as they are, so applying this twice is the same
// as once.
TextAlignment FromTheRight(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::TopLeft: return TextAlignment::TopRight;
    case TextAlignment::Left: return TextAlignment::Right;
    case TextAlignment::BottomLeft: return TextAlignment::BottomRight;
    default: return alignment;
  }
}

}  // namespace dotloom
