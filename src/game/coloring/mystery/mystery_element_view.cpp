// Kept apart from the board's cover: the UI image and the catalogue both name a type ImageType.
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "engine/ui/image.h"
#include "game/coloring/mystery/mystery_view.h"

namespace dotloom {

// ---- MysteryElementView

void MysteryElementView::Describe(Fields& fields) { fields("backImage", _backImage)("mysteryImage", _mysteryImage); }

void MysteryElementView::Show(const std::shared_ptr<Sprite>& sprite) {
  MysteryView::Show(sprite);
  if (_mysteryImage) {
    _mysteryImage->SetSprite(sprite);
    _mysteryImage->SetEnabled(true);
  }
  if (_backImage) _backImage->SetEnabled(true);
}

void MysteryElementView::Hide() {
  MysteryView::Hide();
  if (_mysteryImage) _mysteryImage->SetEnabled(false);
  if (_backImage) _backImage->SetEnabled(false);
}

DOTLOOM_COMPONENT(MysteryElementView)

}  // namespace dotloom
