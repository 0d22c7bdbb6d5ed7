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

// The names under which the saves, the menu and the library know the same host.
using RoutineHost = CoroutineController;
using RoutineController = CoroutineController;

}  // namespace dotloom
