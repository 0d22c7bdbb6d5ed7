/*
 * Pure functions over plain numbers, with no scene objects: the caller measures its controls,
 * splits them into rows of indexes, then turns those rows into positions and widths. BuildRows
 * indexes straight into the elements, so its rows must come from the same list. Tab widths are
 * worked out separately, from the names and the width on offer.
 */
#include "game/debug/cheats/cheats_layout.h"

#include <algorithm>

namespace dotloom::CheatsLayout {

float CalcTextWidth(std::string_view text) {
  int units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // A continuation byte.
    units += byte >= 0xF0 ? 2 : 1;        // Beyond the basic plane a character takes two units.
  }
  return CalcTextWidth(units);
}

std::vector<std::vector<size_t>> SplitElementsByRows(std::span<const Element> elements, float maxRowWidth) {
  std::vector<std::vector<size_t>> rows;
  std::vector<size_t> current;
  float used = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const float width = std::min(maxRowWidth, elements[i].preferredWidth);
    // With a limit of 600, widths 250, 250 and 200 would reach 700, so the third opens a new row.
    // An element wider than the limit was capped above and gets a row to itself.
    if (used + width > maxRowWidth || (elements[i].isLineBreak && !current.empty())) {
      if (!current.empty()) rows.push_back(std::move(current));
      current.clear();
      used = 0;
    }
    if (elements[i].isLineBreak) continue;
    current.push_back(i);
    used += width;
  }
  if (!current.empty()) rows.push_back(std::move(current));
  return rows;
}

Rows BuildRows(std::span<const Element> elements, const std::vector<std::vector<size_t>>& rows, float maxRowWidth) {
  Rows built;
  built.placements.resize(elements.size());
  std::vector<float> rowWidths, rowHeights;
  for (const std::vector<size_t>& row : rows) {
    float width = 0, height = 0;
    for (const size_t i : row) {
      width += elements[i].preferredWidth;
      height = std::max(height, elements[i].height);
    }
    rowWidths.push_back(std::min(maxRowWidth, width));
    rowHeights.push_back(height);
    built.contentHeight += height;
  }
  float above = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    // Needs the finished contentHeight, since y counts down from half of it.
    const float y = built.contentHeight / 2 - above;
    if (rows[r].size() == 1) {
      built.placements[rows[r][0]] = {{-maxRowWidth / 2, y}, maxRowWidth};
    } else {
      // Two elements of 250 in 600 get scale 1.2, so 300 each.
      const float scale = rowWidths[r] > 0 ? maxRowWidth / rowWidths[r] : 1;
      float x = -maxRowWidth / 2;
      for (const size_t i : rows[r]) {
        const float width = scale * elements[i].preferredWidth;
        built.placements[i] = {{x, y}, width};
        x += width;
      }
    }
    above += rowHeights[r];
  }
  return built;
}

Tabs RecalcTabsLayout(std::span<const std::string> names, float contentWidth) {
  Tabs tabs;
  for (const std::string& name : names) tabs.total += CalcTextWidth(name);
  for (const std::string& name : names) {
    const float own = CalcTextWidth(name);
    // Names of 120 and 180 become 240 and 360 in 600, but keep their own widths in 200.
    tabs.widths.push_back(tabs.total > 0 ? std::max(own, contentWidth / tabs.total * own) : own);
  }
  return tabs;
}

}  // namespace dotloom::CheatsLayout
