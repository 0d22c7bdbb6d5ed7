// Shows a part of a texture, stretched over the node's rectangle.
#pragma once

#include "engine/ui/graphic.h"

namespace dotloom {

class Texture;

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
  // Without one the material's main texture shows, or else the plain colour.
  void SetTexture(std::shared_ptr<Texture> texture) { Change(m_texture, std::move(texture)); }

  // In shares of the texture. A negative width or height mirrors it.
  const Rect& UvRect() const { return m_uv; }
  void SetUvRect(const Rect& uv) { Change(m_uv, uv); }

  void SetRadius(float radius) { Change(m_radius, radius); }
  void SetNativeSize();  // One unit for each pixel shown.

  void Draw(const DrawContext& context) override;

  // texture, uv, radius
  void Describe(Fields& fields) override;

 private:
  std::shared_ptr<Texture> m_texture;
  Rect m_uv{0, 0, 1, 1};
  float m_radius = 0;
};

}  // namespace dotloom
