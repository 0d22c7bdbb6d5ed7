#include "game/core/navigation/back_button_manager.h"

#include "engine/input/input.h"

namespace dotloom {

void BackButtonManager::OnUpdate() {
  if (_pause || !Input::BackPressed()) return;
  // PENDING-LOCAL: the top popup's back handler, once the UI manager is merged.
  BackButtonAction.Raise();
}

}  // namespace dotloom
