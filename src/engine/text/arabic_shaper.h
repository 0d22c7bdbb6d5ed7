// Prepares right-to-left text for a renderer that draws characters from left to right in the order given.
#pragma once

#include <string>
#include <string_view>

namespace dotloom {

// Joins Arabic letters, drops their vowel marks and puts each paragraph in visual order. Digits stay as they are.
// Placeholders such as "{0}" and "%1$@" stay whole, and a pair of tags still opens on the left of the words it held.
// A paragraph with no right-to-left letter is left alone. Shape a text once only: a second pass would turn it back.
std::string ShapeArabic(std::string_view text);

bool HasRightToLeft(std::string_view text);

}  // namespace dotloom
