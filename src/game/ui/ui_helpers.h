// Small helpers for colours, vectors, textures and orderings that many screens use.
#pragma once

#include <functional>
#include <stdexcept>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace dotloom {

namespace UIExtents {

inline void SetAlpha(Graphic& graphic, float alpha) { graphic.SetAlpha(alpha); }
inline void SetColor(Graphic& graphic, Color color) { graphic.SetColor(color); }

// These two ignore alpha.
inline bool IsDark(Color color) { return 1 - (0.299 * color.r + 0.587 * color.g + 0.114 * color.b) >= 0.5; }
inline bool EqualsColor32(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace UIExtents

namespace VectorExtensions {
inline Vec2 WithX(Vec2 vector, float x) { return {x, vector.y}; }
}  // namespace VectorExtensions

namespace TextureHelperClass {

inline std::shared_ptr<Texture> ChangeFormat(const Texture& texture, PixelFormat format) {
  auto copy = Texture::Create(texture.Width(), texture.Height(), format);
  copy->SetPixels(texture.GetPixels());
  return copy;
}

}  // namespace TextureHelperClass

namespace MyComparer::Comparer {

// A three-way comparison that also serves as the "less" of a sort.
template <class T>
struct ComparisonComparer {
  std::function<int(const T&, const T&)> Compare;

  bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }
};

template <class T>
ComparisonComparer<T> Create(std::function<int(const T&, const T&)> comparison) {
  if (!comparison) throw std::invalid_argument("comparison");
  return {std::move(comparison)};
}

}  // namespace MyComparer::Comparer

}  // namespace dotloom
