// Numbers a model's palette: each distinct colour but white, the excluded grey and clear gets a number.
#pragma once

#include <unordered_map>
#include <vector>

#include "game/voxel/import/vox_model.h"

namespace dotloom::VoxDLL {

class ColorSettings {
 public:
  // The grey that marks palette entries no cube uses.
  static constexpr Color kExcludedGrey{75 / 255.0f, 75 / 255.0f, 75 / 255.0f, 1};

  ColorSettings() = default;
  explicit ColorSettings(const VoxPalette& palette);

  // -1 for white, the colour's place among the numbered colours, or 0 for a colour that has none.
  int GetNumberByColor(Color color) const;
  // White for -1, the colour at that place, or clear outside the list.
  Color GetColorByIndex(int index) const;
  const std::vector<Color>& GetColorPalleteList() const { return colors; }
  const std::vector<Color>& GetColorPallete() const { return colors; }

  std::vector<Color> colors;  // In the palette's order, each once.

 private:
  struct ColorHash {
    size_t operator()(const Color& color) const;
  };
  std::unordered_map<Color, int, ColorHash> dicColors;
};

}  // namespace dotloom::VoxDLL
