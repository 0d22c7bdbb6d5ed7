// How the cheats window lays out its controls and tabs: a section's controls flow into rows as wide as the section,
// each row stretched to fill it, and the tab buttons share the tab strip by the length of their names. Plain values.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/math.h"

namespace dotloom::CheatsLayout {

// The width given to one character of a caption.
inline constexpr float kWidthPerChar = 30;

// A caption's length in UTF-16 units, times the width of a character.
float CalcTextWidth(std::string_view text);
inline float CalcTextWidth(int characters) { return static_cast<float>(characters) * kWidthPerChar; }

struct Element {
  float preferredWidth = 0;
  float height = 0;
  bool isLineBreak = false;
};

// The rows of element indexes. Line breaks stand in no row, and never make an empty one.
std::vector<std::vector<size_t>> SplitElementsByRows(std::span<const Element> elements, float maxRowWidth);

struct Placement {
  Vec2 position;  // Of the element's top left corner, from the middle of the content.
  float width = 0;
};
struct Rows {
  std::vector<Placement> placements;  // One per element; line breaks keep a zero placement.
  float contentHeight = 0;
};
Rows BuildRows(std::span<const Element> elements, const std::vector<std::vector<size_t>>& rows, float maxRowWidth);

// Each tab button's width, and the width of the strip.
struct Tabs {
  std::vector<float> widths;
  float total = 0;
};
Tabs RecalcTabsLayout(std::span<const std::string> names, float contentWidth);

}  // namespace dotloom::CheatsLayout
