// Prepares right-to-left text for a renderer that draws characters from left to right in the order given.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

// Joins Arabic letters, drops their vowel marks and puts each paragraph in visual order. Digits stay as they are.
// Placeholders such as "{0}" and "%1$@" stay whole, and a pair of tags still opens on the left of the words it held.
// A paragraph with no right-to-left letter is left alone. Shape a text once only: a second pass would turn it back.
std::string ShapeArabic(std::string_view text);

bool HasRightToLeft(std::string_view text);

// Puts each paragraph of shaped text back in reading order: shaping's reordering undoes itself. Letters stay joined as
// they are, and markup moves as ShapeArabic moves it.
std::string ReorderRightToLeft(std::string_view text);

// Each line of a text in reading order put in visual order, by the directions its whole paragraph gives its
// characters, with its markup closed at its end and opened again on the next. The lines begin at the given
// characters, in order; a line does not run past the end of its paragraph, whose line feed it drops.
std::vector<std::string> VisualLines(std::string_view text, std::span<const size_t> lineStarts);

}  // namespace dotloom
