// The persistent host of routines that must outlive a scene or the node that asked for them.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class CoroutineController : public Component {
 public:
  // Null until the first one is created. Any later one destroys its own node.
  static Handle<CoroutineController> Instance();

 protected:
  void OnCreate() override;
};

}  // namespace dotloom
