#include "game/ui/coroutine_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(CoroutineController)

namespace {
Handle<CoroutineController> instance;
}

Handle<CoroutineController> CoroutineController::Instance() { return instance; }

void CoroutineController::OnCreate() {
  if (instance) return GetNode()->Destroy();
  instance = this;
  GetNode()->MakePersistent();
}

}  // namespace dotloom
