// Changes the look of a button's parts while it is held down.
//
//   <ButtonEffectComponent> <elements> <Item element="#label" type="SetBold"/> </elements> </ButtonEffectComponent>
#pragma once

#include "engine/input/pointer_event.h"
#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"

namespace dotloom {

class Graphic;

// HighlightColor goes back to the colour from before the press. OnOff hides the element while pressed, OffOn shows it.
enum class ButtonEffectType { Sprite, Color, HighlightColor, OnOff, OffOn, SetBold };
DOTLOOM_ENUM_NAMES(ButtonEffectType, Sprite, Color, HighlightColor, OnOff, OffOn, SetBold)

struct ButtonEffect {
  Handle<Graphic> element;
  ButtonEffectType buttonEffectType = ButtonEffectType::Color;
  Color defaultColor, activeColor;
  std::shared_ptr<Sprite> defaultSprite, activeSprite;

  void Describe(Fields& fields);
};

// It hears the presses of its own node, so it goes beside the button.
class ButtonEffectComponent : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  void ButtonDownHandler() { Show(true); }
  void ButtonUpHandler() { Show(false); }

  void OnPointerDown(PointerEvent&) override { ButtonDownHandler(); }
  void OnPointerUp(PointerEvent&) override { ButtonUpHandler(); }
  void Describe(Fields& fields) override { fields("elements", m_elements); }

 private:
  void Show(bool pressed);
  static void Apply(const ButtonEffect& effect, bool pressed);

  std::vector<ButtonEffect> m_elements;
  bool m_pressed = false;
};

}  // namespace dotloom
