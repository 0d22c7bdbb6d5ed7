#include "game/core/navigation/back_button_manager.h"

#include "engine/input/input.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(BackButtonManager)

void BackButtonManager::OnUpdate() {
  if (_pause || !Input::BackPressed()) return;
  // An open popup takes the key for itself.
  if (const Handle<BaseWindow> popup = UIManager::Instance().GetTopPopup()) {
    popup->BackButtonClick();
    return;
  }
  BackButtonAction.Raise();
}

}  // namespace dotloom
