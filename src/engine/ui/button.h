// A control that is tapped.
#pragma once

#include "engine/ui/selectable.h"

namespace dotloom {

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> OnClick;

  // As a tap would: nothing happens unless the button is active, enabled and interactable.
  void Click();

  void OnPointerClick(PointerEvent& event) override;
};

}  // namespace dotloom
