// What a graphic's shapes are filled with: its colour under tint and gradient, and perhaps a part of a texture.
#pragma once

#include "engine/render/ui_batch.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"

namespace dotloom {

// Lasts for one Draw.
class Paint {
 public:
  Paint(const Graphic& graphic, const DrawContext& context, std::shared_ptr<Texture> texture = {},
        const Rect& uv = UiBatch::kWholeTexture);

  // A material may draw what its colour's alpha would hide, as the scene cover does by a property of its own.
  bool IsClear() const { return m_color.a <= 0 && !m_hasMaterial; }

  // The texture is stretched over the shape's rectangle.
  void FillShape(const UiShape& shape) const;
  // `part` is the part of the paint's picture to show, in shares of it.
  void FillShape(const UiShape& shape, const Rect& part) const;
  // The slice of a shape between two angles, in turns clockwise from the top. A plain ring gets round ends.
  void FillSector(const UiShape& shape, float from, float to) const;

 private:
  Color ColorAt(Vec2 local) const;
  Vec2 UvAt(Vec2 share) const { return m_uv.Min() + share * m_uv.Size(); }
  void CapRing(const UiShape& ring, float turn) const;

  UiBatch& m_batch;
  Color m_color;
  Handle<Gradient> m_gradient;
  std::shared_ptr<Texture> m_texture;
  Rect m_uv;
  bool m_hasMaterial;
};

}  // namespace dotloom
