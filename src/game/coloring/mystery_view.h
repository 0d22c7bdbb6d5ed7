// The cover over a mystery picture until it is coloured.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class MysteryView : public Component {
 public:
  virtual void Init(int height) {
    // PENDING: size the cover for a picture of that height and show it.
  }
  virtual void Hide() { SetActive(false); }
};

}  // namespace dotloom
