// A part of a texture, with the point it is held by and the borders that keep their size when it is sliced.
#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace dotloom {

struct Sprite {
  static constexpr float kDefaultPixelsPerUnit = 100;

  std::shared_ptr<Texture> texture;  // Never null.
  Rect rect;                         // In pixels. A negative width or height mirrors the sprite.
  Vec2 pivot{0.5f};
  Vec4 border;  // Pixels at the left, top, right and bottom.
  float pixelsPerUnit = kDefaultPixelsPerUnit;

  // Both give null for a null texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f),
                                        float pixelsPerUnit = kDefaultPixelsPerUnit);

  Vec2 Size() const { return glm::abs(rect.Size()); }
  Rect Uv() const;
  Rect LocalBounds() const;  // In units, around the pivot.
};

}  // namespace dotloom
