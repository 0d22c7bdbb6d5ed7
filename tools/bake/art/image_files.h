// Turns pixels into image files.
#pragma once

#include "bake/art/raster.h"
#include "base/bytes.h"

namespace dotloom::bake {

Bytes ToPng(const Raster& raster);

// An endless loop of opaque frames, all of one size, with at most 256 colours between them.
Bytes ToGif(const std::vector<Raster>& frames, int hundredthsPerFrame);

}  // namespace dotloom::bake
