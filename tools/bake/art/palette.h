// How far apart colours look, and how a picture's colours are thinned to a palette that a player can work with.
#pragma once

#include <vector>

#include "bake/art/raster.h"

namespace dotloom::bake {

// Colours nearer than this are hard to tell apart on the palette's buttons.
constexpr double kDistinct = 6;

struct ColorUse {
  Color32 color;
  int cells = 0;
};

// The distance in CIELAB, where black to white is 100.
double Distance(Color32 a, Color32 b);
double Lightness(Color32 color);
Color32 Mix(Color32 from, Color32 to, double share);

// The colours that are not clear, most used first.
std::vector<ColorUse> CountColors(const Raster& raster);

// Gives every pixel that is not clear the nearest colour of `palette`.
void ApplyPalette(Raster& raster, const std::vector<ColorUse>& palette);

// Folds rarer colours into commoner ones that look alike, until all are distinct and at most `limit` are left.
void MergeColors(Raster& raster, size_t limit);

// Turns white, and what would be taken for it, into the lightest colour that can be painted.
void ReserveWhite(Raster& raster);

}  // namespace dotloom::bake
