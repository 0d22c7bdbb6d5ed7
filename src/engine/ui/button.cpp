/*
 * Pointer clicks and calls to Click pass one check before OnClick.
 */
#include "engine/ui/button.h"

namespace dotloom {

DOTLOOM_COMPONENT(Button)

void Button::Click() {
  if (IsActiveAndEnabled() && IsInteractable()) OnClick.Raise();
}

void Button::OnPointerClick(PointerEvent&) { Click(); }

}  // namespace dotloom
