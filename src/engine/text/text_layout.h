// Places a shaped text in a box. Lengths are canvas units from the box's bottom left corner, y up.
#pragma once

#include <optional>
#include <vector>

#include "base/color.h"
#include "base/enum_names.h"
#include "base/math.h"
#include "engine/text/shaped_text.h"

namespace dotloom {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
DOTLOOM_ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight)

// A left-set alignment set from the right instead, as a paragraph of right-to-left writing starts; others stay.
TextAlignment FromTheRight(TextAlignment alignment);

// What becomes of lines that do not fit the box. The first line is always shown.
enum class TextOverflow {
  Overflow,
  Truncate,  // Lines below the box are left out.
  Ellipsis,  // As Truncate, and a line that is cut short or too wide ends in "…".
};
DOTLOOM_ENUM_NAMES(TextOverflow, Overflow, Truncate, Ellipsis)

struct TextSettings {
  float size = 38;
  TextAlignment alignment = TextAlignment::Center;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 1;
  // Takes the largest whole size from minSize to maxSize that fits the box without splitting a word.
  bool bestFit = false;
  float minSize = 16;
  float maxSize = 0;  // Zero stands for size.
  // For right-to-left text in visual order: a paragraph's first line is taken from its right end.
  bool wrapFromRight = false;

  bool operator==(const TextSettings&) const = default;
};

// Characters are counted in the text as given, tags included.
struct TextLine {
  int start = 0;
  float left = 0, width = 0;  // Without the spaces at its end.
  float top = 0, baseline = 0, height = 0;
};

struct CharacterBox {
  float left = 0;
  float width = 0;  // Zero for tags, line feeds, marks and whatever was cut off.
  int line = 0;
};

struct PlacedGlyph {
  const FontFace* face = nullptr;
  uint32_t id = 0;
  Vec2 pen;
  float size = 0;
  bool italic = false;
  std::optional<Color> color;
};

struct TextLayout {
  float fontSize = 0;  // The one that best fit chose.
  Vec2 size;           // Of the lines shown.
  bool isCut = false;
  std::vector<TextLine> lines;           // At least one.
  std::vector<CharacterBox> characters;  // One more than the text has: the last is its end.
  std::vector<PlacedGlyph> glyphs;

  Rect Bounds() const;  // Of the lines shown.
  // As high as the character's line. The index is clamped.
  Rect CharacterRect(int index) const;
  // The index of the gap between characters that is nearest to a point.
  int GapAt(Vec2 point) const;
};

TextLayout LayOutText(const ShapedText& text, const TextSettings& settings, Vec2 box);

// The room that the whole text takes at its full size: unwrapped, and wrapped to a width.
float PreferredTextWidth(const ShapedText& text, const TextSettings& settings);
float PreferredTextHeight(const ShapedText& text, const TextSettings& settings, float width);

}  // namespace dotloom
