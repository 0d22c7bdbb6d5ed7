#include "engine/ui/paint.h"

#include <glm/gtc/constants.hpp>

namespace dotloom {
namespace {

// A fan with a spoke at every eighth of a turn has one at each corner of the rectangle.
constexpr float kSpokesPerTurn = 8;

Vec2 Direction(float turn) { return {std::sin(turn * glm::two_pi<float>()), std::cos(turn * glm::two_pi<float>())}; }

// Where a direction leaves the square from -1 to 1.
Vec2 OnSquare(Vec2 direction) { return direction / std::max(std::abs(direction.x), std::abs(direction.y)); }

bool IsRoundRing(const UiShape& shape) {
  return shape.stroke > 0 && Approximately(shape.rect.width, shape.rect.height) &&
         shape.radii.x >= shape.rect.width / 2;
}

}  // namespace

Paint::Paint(const Graphic& graphic, const DrawContext& context, std::shared_ptr<Texture> texture, const Rect& uv)
    : m_batch(context.batch),
      m_color(graphic.GetColor() * context.tint),
      m_gradient(graphic.GetComponent<Gradient>()),
      m_texture(std::move(texture)),
      m_uv(uv),
      m_hasMaterial(graphic.GetMaterial() != nullptr) {}

Color Paint::ColorAt(Vec2 local) const {
  return m_gradient && m_gradient->IsEnabled() ? m_color * m_gradient->ColorAt(local) : m_color;
}

void Paint::FillShape(const UiShape& shape) const { FillShape(shape, UiBatch::kWholeTexture); }

void Paint::FillShape(const UiShape& shape, const Rect& part) const {
  if (shape.rect.IsEmpty()) return;
  const Vec2 min = shape.rect.Min(), max = shape.rect.Max();
  const UiColors colors(ColorAt(min), ColorAt({min.x, max.y}), ColorAt(max), ColorAt({max.x, min.y}));
  const Rect uv = Rect::FromCorners(UvAt(part.Min()), UvAt(part.Max()));
  // Square boxes keep hard edges, so that neighbours meet without a seam.
  if (shape.radii == Vec4(0) && shape.stroke <= 0) {
    m_batch.AddQuad(shape.rect, colors, m_texture, uv);
  } else {
    m_batch.AddShape(shape, colors, m_texture, uv);
  }
}

void Paint::FillSector(const UiShape& shape, float from, float to) const {
  if (shape.rect.IsEmpty() || !(from < to)) return;
  // A plain shape gets a pixel of room for its smooth edge; a texture has nothing to show there.
  const float room = m_texture ? 0 : 1 / m_batch.PixelsPerUnit();
  const Vec2 reach = shape.rect.Size() / 2.0f + room;
  const auto vertex = [&](Vec2 offset) {
    const Vec2 position = shape.rect.Center() + offset * reach;
    return UiVertex{position, UvAt((offset + 1.0f) / 2.0f), ColorAt(position).ToBytes()};
  };
  std::vector<UiVertex> fan;
  for (float turn = from; turn < to;) {
    const float next = std::min(to, (std::floor(turn * kSpokesPerTurn) + 1) / kSpokesPerTurn);
    fan.insert(fan.end(), {vertex({}), vertex(OnSquare(Direction(turn))), vertex(OnSquare(Direction(next)))});
    turn = next;
  }
  m_batch.AddTriangles(fan, m_texture, shape);
  if (m_texture || !IsRoundRing(shape)) return;
  CapRing(shape, from);
  CapRing(shape, to);
}

void Paint::CapRing(const UiShape& ring, float turn) const {
  const float radius = ring.stroke / 2;
  const Vec2 center = ring.rect.Center() + Direction(turn) * (ring.rect.width / 2 - radius);
  FillShape({Rect::FromCorners(center - radius, center + radius), Vec4(radius)});
}

}  // namespace dotloom
