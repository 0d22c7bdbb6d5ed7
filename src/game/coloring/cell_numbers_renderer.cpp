#include "game/coloring/cell_numbers_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/draw_pass.h"
#include "engine/render/material.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

constexpr int kIndicesPerQuad = 6, kVerticesPerQuad = 4;
constexpr float kFlat = 1e-6f;

}  // namespace

DOTLOOM_COMPONENT(CellNumbersRenderer)

std::optional<CellsInView> FindCellsInView(const Mat4& boardToClip, Vec2i surfaceSize, const Rect& visiblePixels,
                                           Vec2i cells) {
  const Mat4& m = boardToClip;
  // The board lies at z = 0 of its space, so only its x and y axes and its origin matter; w must not depend on them.
  if (std::abs(m[0][3]) > kFlat || std::abs(m[1][3]) > kFlat || std::abs(m[3][3] - 1) > kFlat) return std::nullopt;
  if (cells.x <= 0 || cells.y <= 0) return std::nullopt;
  // From the board's space to the surface's pixels: pixel = x * across + y * up + origin.
  const Vec2 half = Vec2(surfaceSize) / 2.0f;
  const Vec2 across = Vec2(m[0]) * half, up = Vec2(m[1]) * half, origin = (Vec2(m[3]) + 1.0f) * half;
  const float determinant = across.x * up.y - up.x * across.y;
  if (!std::isfinite(determinant) || std::abs(determinant) < kFlat) return std::nullopt;

  CellsInView seen;
  seen.cellPixels = glm::length(across) * 2 / static_cast<float>(cells.x);
  if (visiblePixels.IsEmpty()) return seen;
  float lowest = INFINITY, highest = -INFINITY;
  for (const Vec2& corner : {visiblePixels.Min(), visiblePixels.Max(), Vec2(visiblePixels.x, visiblePixels.Max().y),
                             Vec2(visiblePixels.Max().x, visiblePixels.y)}) {
    const Vec2 offset = corner - origin;
    const float y = (across.x * offset.y - across.y * offset.x) / determinant;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  // In rows, with one to spare on either side against rounding.
  const auto row = [&](float y) { return (y + 1) / 2 * static_cast<float>(cells.y); };
  const float first = std::floor(row(lowest)) - 1, end = std::floor(row(highest)) + 2;
  seen.firstRow = static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(cells.y)));
  seen.endRow = static_cast<int>(std::clamp(end, 0.0f, static_cast<float>(cells.y)));
  seen.endRow = std::max(seen.endRow, seen.firstRow);
  return seen;
}

void CellNumbersRenderer::SetCells(std::shared_ptr<Mesh> mesh, Vec2i cells, std::vector<int> rowStarts) {
  if (!mesh || cells.x <= 0 || cells.y <= 0 || rowStarts.size() != static_cast<size_t>(cells.y) + 1 ||
      rowStarts.front() != 0 || !std::ranges::is_sorted(rowStarts) ||
      mesh->Indices().size() != static_cast<size_t>(rowStarts.back()) * kIndicesPerQuad ||
      mesh->Vertices().size() != static_cast<size_t>(rowStarts.back()) * kVerticesPerQuad)
    throw std::invalid_argument("The rows of the cells' numbers do not agree with their mesh");
  m_mesh = std::move(mesh);
  m_cells = cells;
  m_rowStarts = std::move(rowStarts);
  World::RequestRedraw();
}

void CellNumbersRenderer::Draw(DrawPass& pass) {
  if (!m_mesh) return;
  const Material& material = MaterialToDraw();
  const Mat4& localToWorld = GetNode()->LocalToWorld();
  int first = 0, end = m_cells.y;
  if (const std::optional<CellsInView> seen =
          FindCellsInView(pass.WorldToClip() * localToWorld, pass.SurfaceSize(), pass.VisiblePixels(), m_cells)) {
    if (seen->cellPixels <= material.GetFloat(kUnreadablePixels)) return;
    first = seen->firstRow;
    end = seen->endRow;
  }
  const size_t firstQuad = m_rowStarts[first], endQuad = m_rowStarts[end];
  pass.DrawMeshPart(*m_mesh, material, localToWorld, firstQuad * kIndicesPerQuad,
                    (endQuad - firstQuad) * kIndicesPerQuad);
}

}  // namespace dotloom
