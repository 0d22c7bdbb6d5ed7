// Turns vector drawings into pixel art, one pixel a cell. Every pixel is either clear or opaque.
#pragma once

#include <string_view>

#include "bake/art/raster.h"

namespace dotloom::bake {

// Each cell takes the colour that covers most of it, so no blended colours arise.
Raster Pixelate(std::string_view svg, int width, int height);

// Cuts away clear rows and columns at the edges.
Raster Trimmed(const Raster& sprite);
Raster Mirrored(const Raster& sprite);

// Lights the large areas from the top left.
Raster Shaded(const Raster& sprite);

// Adds a line of darker tones all around, one cell wide.
Raster Outlined(const Raster& sprite);

}  // namespace dotloom::bake
