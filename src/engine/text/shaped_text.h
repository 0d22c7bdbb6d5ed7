// A text turned into glyphs and possible line breaks: the costly step, which depends on neither size nor box.
#pragma once

#include <string_view>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_face.h"
#include "engine/text/rich_text.h"

namespace dotloom {

struct ShapedCharacter : StyledCharacter {
  float advance = 0;  // In ems. The first character of a cluster carries all of it.
  int firstGlyph = 0, glyphCount = 0;
  bool canBreakBefore = false;
  bool isSpace = false;  // Takes no room at the end of a line.
  bool isTall = false;   // Of a script that needs more room between lines.
};

struct ShapedText {
  Font font;
  int sourceLength = 0;  // In characters, tags included.
  std::vector<ShapedCharacter> characters;
  std::vector<ShapedGlyph> glyphs;
};

// Characters keep the order given, from left to right.
ShapedText ShapeText(std::string_view text, Font font, bool richText);

// How many texts have been shaped, for tests and profiling.
int ShapedTextCount();

}  // namespace dotloom
