// The numbering of a model's colours: the palette's distinct colours in the order they first appear, leaving out the
// white that starts coloured, the grey of the empty look and clear black. Colour number n is position n - 1.
#pragma once

#include <span>
#include <vector>

#include "base/color.h"

namespace dotloom {

class ColorSettings {
 public:
  // Colours closer than this, summing the squares of the four channels, are the same colour.
  static constexpr float kSameColor = 9.99999944e-11f;
  static constexpr Color kOpaqueWhite = Color::White();
  static constexpr Color kExcludedGrey{75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1};
  static constexpr Color kClearBlack = Color::Clear();

  ColorSettings() = default;
  explicit ColorSettings(std::span<const Color> palette);

  static bool Same(Color a, Color b);
  // The grey a cube shows on the preview before it is coloured.
  static Color Grey(Color color);

  // -1 for white, the colour's position, or 0 for a colour that has none.
  int GetNumberByColor(Color color) const;
  // White for -1, the colour at a position, clear black past the end.
  Color GetColorByIndex(int position) const;
  const std::vector<Color>& GetColorPalleteList() const { return colors; }
  const std::vector<Color>& GetColorPallete() const { return colors; }
  int Count() const { return static_cast<int>(colors.size()); }

  std::vector<Color> colors;
};

}  // namespace dotloom
