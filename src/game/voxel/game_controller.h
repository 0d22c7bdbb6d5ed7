// The 3D colouring game of one model.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace dotloom {

class GameController : public Component {
 public:
  // Null while no 3D model is being coloured.
  static Handle<GameController> Instance() {
    // PENDING: the controller of the 3D scene.
    return nullptr;
  }

  int32_t colorsCounter = 0;  // Cubes coloured.
  int32_t MaxVoxCount = 0;    // Cubes to colour.
};

}  // namespace dotloom
