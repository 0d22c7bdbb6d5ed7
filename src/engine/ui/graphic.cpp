/*
 * Ties a graphic's shared state to redraws: a setter that goes through Change leads to Redraw only
 * when the value differs.
 */
#include "engine/ui/graphic.h"

#include "engine/render/render_assets.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace dotloom {

void Graphic::SetColor(Color color) { Change(m_color, color); }

Rect Graphic::HitRect() const {
  const Rect& rect = GetNode()->GetRect();
  return Rect::FromCorners(rect.Min() - m_touchMargin, rect.Max() + m_touchMargin);
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) { Change(m_material, std::move(material)); }

Handle<Canvas> Graphic::GetCanvas() const { return GetNode()->GetComponentInParents<Canvas>(); }

void Graphic::Describe(Fields& fields) {
  fields("color", m_color)("raycast", m_raycastTarget)("touchMargin", m_touchMargin)("material", m_material);
}

void Graphic::OnEnable() { World::RequestRedraw(); }
void Graphic::OnDisable() { World::RequestRedraw(); }

void Graphic::Redraw() const {
  // A graphic that is off may change without a redraw, since OnEnable asks for one when it comes
  // back.
  if (IsActiveAndEnabled()) World::RequestRedraw();
}

}  // namespace dotloom
