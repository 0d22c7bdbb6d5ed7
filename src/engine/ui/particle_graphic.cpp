/*
 * Hands the particles of the node's emitter to the canvas batch, tinted like any graphic.
 */
#include "engine/ui/particle_graphic.h"

#include "engine/render/particle_emitter.h"

namespace dotloom {

DOTLOOM_COMPONENT(ParticleGraphic)

void ParticleGraphic::Draw(const DrawContext& context) {
  if (m_emitter) m_emitter->AddTo(context.batch, GetColor() * context.tint);
}

Rect ParticleGraphic::DrawBounds() const { return m_emitter ? m_emitter->Bounds() : Rect(); }

void ParticleGraphic::OnCreate() {
  Graphic::OnCreate();
  m_emitter = GetNode()->GetOrAddComponent<ParticleEmitter>();
  // Draw already shows the particles through the canvas, so cameras have to leave them out.
  m_emitter->HideFromCameras();
}

}  // namespace dotloom
