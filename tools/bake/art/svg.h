// Draws SVG documents into pixels.
#pragma once

#include <string_view>

#include "bake/art/raster.h"

namespace dotloom::bake {

enum class Edges { Smooth, Crisp };

// Fits the document to the size as its viewBox asks, on clear. Throws when it does not parse.
Raster RenderSvg(std::string_view svg, int width, int height, Edges edges);

}  // namespace dotloom::bake
