/*
 * Switches a list of elements between a pressed and a resting look. Both pointer handlers end in
 * Show, which walks the list and lets Apply set the sprite, colour, visibility or weight that the
 * element's type selects. One flag holds the pressed state for the whole component.
 */
#include "game/ui/widgets/button_effect_component.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(ButtonEffectComponent)

void ButtonEffect::Describe(Fields& fields) {
  fields("element", element)("type", buttonEffectType)("defaultColor", defaultColor)("activeColor", activeColor);
  fields("defaultSprite", defaultSprite)("activeSprite", activeSprite);
}

void ButtonEffectComponent::Show(bool pressed) {
  if (!IsEnabled()) return;
  const bool wasPressed = std::exchange(m_pressed, pressed);
  for (ButtonEffect& effect : m_elements) {
    if (!effect.element) continue;
    // Each element remembers its own colour, and a second finger must not make the highlight that colour.
    if (effect.buttonEffectType == ButtonEffectType::HighlightColor && !wasPressed)
      effect.defaultColor = effect.element->GetColor();
    Apply(effect, pressed);
  }
}

void ButtonEffectComponent::Apply(const ButtonEffect& effect, bool pressed) {
  switch (effect.buttonEffectType) {
    case ButtonEffectType::Sprite:
      // The type decides what the element must be: an Image here, a Text for SetBold, while the
      // colour types work on the Graphic itself.
      return effect.element.As<Image>()->SetSprite(pressed ? effect.activeSprite : effect.defaultSprite);
    case ButtonEffectType::Color:
    case ButtonEffectType::HighlightColor:
      return effect.element->SetColor(pressed ? effect.activeColor : effect.defaultColor);
    case ButtonEffectType::OnOff: return effect.element->SetActive(!pressed);
    case ButtonEffectType::OffOn: return effect.element->SetActive(pressed);
    case ButtonEffectType::SetBold:
      return effect.element.As<Text>()->SetWeight(pressed ? FontWeight::Bold : FontWeight::Regular);
  }
}

}  // namespace dotloom
