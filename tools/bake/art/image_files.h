// Turns pixels into image files.
#pragma once

#include "bake/art/raster.h"
#include "base/bytes.h"

namespace dotloom::bake {

Bytes ToPng(const Raster& raster);

// An endless loop of frames, all of one size.
Bytes ToGif(const std::vector<Raster>& frames, float secondsPerFrame);

}  // namespace dotloom::bake
