/*
 * Fills the node's rectangle with the chosen part of a texture.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/render_assets.h"
#include "engine/ui/paint.h"

namespace dotloom {

DOTLOOM_COMPONENT(RawImage)

void RawImage::SetNativeSize() {
  // A mirrored part has a negative size, hence the abs: 256 by 128 pixels with a uv size of (-0.5,
  // 1) give 128 by 128.
  if (m_texture) GetNode()->SetSize(Vec2(m_texture->Size()) * glm::abs(m_uv.Size()));
}

void RawImage::Draw(const DrawContext& context) {
  const Paint paint(*this, context, m_texture, m_uv);
  if (!paint.IsClear()) paint.FillShape({GetNode()->GetRect(), Vec4(m_radius)});
}

void RawImage::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("texture", m_texture)("uv", m_uv)("radius", m_radius);
}

}  // namespace dotloom
