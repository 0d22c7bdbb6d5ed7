// The layer that draws glitter over previews and boards.
#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/coloring/glitter_layer_type.h"

namespace dotloom {

class Material;

class GlitterUi : public Component {
  // PENDING: the glitter materials and their animation.

 public:
  static void Unbind(const std::shared_ptr<Material>& material, GlitterLayerType layer) {
    // PENDING: take the material off the layer.
  }
};

}  // namespace dotloom
