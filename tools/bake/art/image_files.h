// Turns pixels into image files.
#pragma once

#include "bake/art/raster.h"
#include "base/bytes.h"

namespace dotloom::bake {

Bytes ToPng(const Raster& raster);

}  // namespace dotloom::bake
