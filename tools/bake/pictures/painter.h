// Follows a recipe to the picture that players colour, and to the frames of its animation.
#pragma once

#include "bake/art/icon_set.h"
#include "bake/art/raster.h"
#include "bake/pictures/recipe.h"

namespace dotloom::bake {

class Painter {
 public:
  // `backdropSvg` is empty for plain white.
  Painter(const Recipe& recipe, std::string_view backdropSvg, const IconSet& subjects);

  Raster Picture() const;
  // One loop, in the picture's colours. The first frame is the picture.
  std::vector<Raster> Frames() const;

 private:
  struct Sprite {
    Raster cells;
    int left = 0;
    int top = 0;
    Motion motion = Motion::None;
  };

  static Sprite MakeSprite(const Recipe& recipe, const Layer& layer, const std::string& svg);
  Raster Compose(double phase) const;

  Raster m_backdrop;
  std::vector<Sprite> m_sprites;
};

}  // namespace dotloom::bake
