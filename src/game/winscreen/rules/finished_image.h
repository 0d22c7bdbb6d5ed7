// Composes a finished work into a square image: the picture in pale grey, the player's coloured cells over it, the
// filter tiled once a cell over both, and the work's crop.
#pragma once

#include <memory>

#include "base/math.h"
#include "engine/assets/image_codec.h"

namespace dotloom {

class Texture;

struct FinishedImageLayers {
  std::shared_ptr<Texture> Picture;  // May be none: cells that are not coloured then stay white.
  std::shared_ptr<Texture> Result;   // One pixel a cell, opaque where coloured.
  std::shared_ptr<Texture> Filter;   // May be none.
  Vec2 FilterCells{0, 0};            // The filter's repeats across and down; none given, one a cell of the result.
  Rect Crop{0, 0, 1, 1};
  bool HidePicture = false;  // A completed work shows only its colouring.
};

// Samples each layer at the centre of each output pixel. A layer without a result gives a white image.
Bitmap ComposeFinishedImage(const FinishedImageLayers& layers, int size);

// The grey of an uncoloured cell, lifted towards white as the board shows it.
Color GreyOf(Color picture);

}  // namespace dotloom
