// Shrinks the font of the Text on its node until the text fits its box.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class BestFit : public Component {
 public:
  void Refit() {
    // PENDING: fit the text now.
  }
};

}  // namespace dotloom
