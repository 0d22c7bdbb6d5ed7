/*
 * Builds sprites over a texture and converts their pixel rectangle to texture coordinates and to
 * local units.
 */
#include "engine/render/sprite.h"

namespace dotloom {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  if (!texture) return nullptr;
  // Measured before the texture is moved away in the next statement.
  const Rect whole = Rect::FromCorners({}, texture->Size());
  return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) return nullptr;
  return std::make_shared<Sprite>(Sprite{std::move(texture), rect, pivot, {}, pixelsPerUnit});
}

Rect Sprite::Uv() const {
  const Vec2 size = texture->Size();
  return Rect::FromCorners(rect.Min() / size, rect.Max() / size);
}

// A 200 x 100 sprite at 100 pixels per unit, held at its middle, spans (-1, -0.5) to (1, 0.5).
Rect Sprite::LocalBounds() const {
  const Vec2 size = Size() / pixelsPerUnit;
  return Rect::FromCorners(-pivot * size, (1.0f - pivot) * size);
}

}  // namespace dotloom
