// The base of controls: knows whether it may be used and whether it is held down, and shows both.
#pragma once

#include "base/color.h"
#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

// The states are shown by tinting and shrinking the node and all below it as they are drawn. Colours and scales that
// code has set are left alone.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  // False too when a group above has switched its controls off.
  bool IsInteractable() const;
  void SetInteractable(bool interactable);
  bool IsPressed() const;  // Held down by a pointer that is over it.

  void SetPressedLook(Color tint, float scale);
  Color StateTint() const;
  float StateScale() const;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  void OnPointerExit(PointerEvent& event) override;

  // interactable, pressedTint, pressedScale, disabledTint
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetPointerOver(const PointerEvent& event, bool over);

  bool m_interactable = true;
  std::optional<int> m_holder;  // The pointer that pressed last.
  bool m_holderIsOver = false;
  Color m_pressedTint{0.9f, 0.9f, 0.9f};
  float m_pressedScale = 1;
  Color m_disabledTint{1, 1, 1, 0.45f};
};

}  // namespace dotloom
