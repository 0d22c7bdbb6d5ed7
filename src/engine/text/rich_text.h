// Reads the tags of a text: <b>, <i>, <color=#RRGGBB> and <size=40>. Anything else in angle brackets is text.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/color.h"

namespace dotloom {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  std::optional<float> size;
  std::optional<Color> color;

  bool operator==(const TextStyle&) const = default;
};

struct StyledCharacter {
  char32_t code = 0;
  int source = 0;  // Its index in the text as given, tags included.
  TextStyle style;
};

// The characters that are not part of a tag. A tag left open runs to the end; one that closes nothing is dropped.
std::vector<StyledCharacter> ParseRichText(std::u32string_view text);
// Every character, with no style.
std::vector<StyledCharacter> ParsePlainText(std::u32string_view text);

}  // namespace dotloom
