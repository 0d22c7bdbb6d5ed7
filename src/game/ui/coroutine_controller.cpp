/*
 * Claims the single host slot before making the node persistent.
 */
#include "game/ui/coroutine_controller.h"

#include "engine/scene/sole.h"

namespace dotloom {

DOTLOOM_COMPONENT(CoroutineController)

Handle<CoroutineController> CoroutineController::Instance() { return Sole<CoroutineController>::Get(); }

void CoroutineController::OnCreate() {
  // Returning here keeps a duplicate from being made persistent too.
  if (!Sole<CoroutineController>::Register(this)) return GetNode()->Destroy();
  GetNode()->MakePersistent();
}

}  // namespace dotloom
