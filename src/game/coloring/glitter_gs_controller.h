// The glitter of the board: its noise and sparks over the coloured cells, and the mask a player paints.
#pragma once

#include <memory>

#include "base/math.h"

namespace dotloom {

class ImageInfo;

class GlitterGsController {
 public:
  void Init(int width, int height, const std::shared_ptr<ImageInfo>& picture) {
    // PENDING: size the glitter layers to the picture.
  }
  // The saved work's glitter and whether the picture is animated with animated pictures switched on.
  void RefreshGlitter(bool isAnimated) {
    // PENDING: switch the glitter on or off for the work.
  }
  void UpdateGlitterMaskAuto(Vec2i cell, bool coloured) {
    // PENDING: the cell joins the glitter mask when the glitter follows the colouring.
  }
  void UpdateGlitterMask(Vec2i cell, bool coloured) {
    // PENDING: the cell joins the glitter mask.
  }
  void DestroyTextures() {
    // PENDING: free the glitter textures.
  }
};

}  // namespace dotloom
