/*
 * Encodes rasters as PNG or GIF, each by way of a bitmap copy with its rows flipped.
 */
#include "bake/art/image_files.h"

#include "engine/assets/image_codec.h"

namespace dotloom::bake {
namespace {

Bitmap ToBitmap(const Raster& raster) {
  Bitmap bitmap{raster.width, raster.height, raster.pixels};
  bitmap.FlipVertically();
  return bitmap;
}

}  // namespace

Bytes ToPng(const Raster& raster) { return EncodePng(ToBitmap(raster)); }

Bytes ToGif(const std::vector<Raster>& frames, float secondsPerFrame) {
  // The first frame sets the size of the whole image; an empty list throws here.
  GifWriter writer(frames.at(0).width, frames.at(0).height);
  for (const auto& frame : frames) writer.AddFrame(ToBitmap(frame), secondsPerFrame);
  return writer.Finish();
}

}  // namespace dotloom::bake
