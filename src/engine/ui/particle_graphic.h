// Shows the ParticleEmitter of its node inside a canvas: in sibling order, under its masks and faded by its groups.
#pragma once

#include "engine/ui/graphic.h"

namespace dotloom {

class ParticleEmitter;

class ParticleGraphic final : public Graphic {
 public:
  ParticleGraphic() : Graphic(false) {}

  void Draw(const DrawContext& context) override;
  Rect DrawBounds() const override;

 private:
  void OnCreate() override;

  Handle<ParticleEmitter> m_emitter;
};

}  // namespace dotloom
