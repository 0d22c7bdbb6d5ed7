/*
 * Draws the cells' numbers and sends only the quads in view when it can. SetCells checks the mesh
 * against its row table and works out each quad's column; Draw then asks FindCellsInView which
 * rows and columns the projection reaches and turns them into index ranges through those two
 * tables. A projection without an answer sends the whole board, and quads out of order within a
 * row make the rows in view go out whole.
 */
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
  // Clip space runs from -1 to 1, hence the half sizes. On a surface 1000 pixels wide, m[0].x =
  // 0.5 gives across.x = 250: the board is 500 pixels wide and each of 10 columns 50.
  const Vec2 across = Vec2(m[0]) * half, up = Vec2(m[1]) * half, origin = (Vec2(m[3]) + 1.0f) * half;
  const float determinant = across.x * up.y - up.x * across.y;
  if (!std::isfinite(determinant) || std::abs(determinant) < kFlat) return std::nullopt;

  CellsInView seen;
  seen.cellPixels = glm::length(across) * 2 / static_cast<float>(cells.x);
  // Empty ranges, not nullopt, which would make Draw send the whole board.
  if (visiblePixels.IsEmpty()) return seen;
  Vec2 lowest(INFINITY), highest(-INFINITY);
  // The board may be turned or mirrored on the surface, so the box around all four corners is
  // taken.
  for (const Vec2& corner : {visiblePixels.Min(), visiblePixels.Max(), Vec2(visiblePixels.x, visiblePixels.Max().y),
                             Vec2(visiblePixels.Max().x, visiblePixels.y)}) {
    const Vec2 offset = corner - origin;
    const Vec2 board((up.y * offset.x - up.x * offset.y) / determinant,
                     (across.x * offset.y - across.y * offset.x) / determinant);
    lowest = glm::min(lowest, board);
    highest = glm::max(highest, board);
  }
  // In cells, with one to spare on either side against rounding.
  const auto span = [](float low, float high, int count, int& first, int& end) {
    // With 10 cells, -0.5 to 0.1 becomes 2.5 to 5.5, so first is 1 and end 7. Clamping before the
    // cast keeps far-off values within int's range.
    const auto cell = [&](float at) { return (at + 1) / 2 * static_cast<float>(count); };
    first = static_cast<int>(std::clamp(std::floor(cell(low)) - 1, 0.0f, static_cast<float>(count)));
    end = static_cast<int>(std::clamp(std::floor(cell(high)) + 2, 0.0f, static_cast<float>(count)));
    end = std::max(end, first);
  };
  span(lowest.y, highest.y, cells.y, seen.firstRow, seen.endRow);
  span(lowest.x, highest.x, cells.x, seen.firstColumn, seen.endColumn);
  return seen;
}

void CellNumbersRenderer::SetCells(std::shared_ptr<Mesh> mesh, Vec2i cells, std::vector<int> rowStarts) {
  // Three rows of 4, 0 and 5 quads need rowStarts 0, 4, 4, 9 with 54 indices and 36 vertices. The
  // check comes before any member changes, so a throw leaves the previous board in place.
  if (!mesh || cells.x <= 0 || cells.y <= 0 || rowStarts.size() != static_cast<size_t>(cells.y) + 1 ||
      rowStarts.front() != 0 || !std::ranges::is_sorted(rowStarts) ||
      mesh->Indices().size() != static_cast<size_t>(rowStarts.back()) * kIndicesPerQuad ||
      mesh->Vertices().size() != static_cast<size_t>(rowStarts.back()) * kVerticesPerQuad)
    throw std::invalid_argument("The rows of the cells' numbers do not agree with their mesh");
  // A quad's column from its first corner, which lies on the cell's left edge.
  m_quadColumns.resize(rowStarts.back());
  const std::vector<MeshVertex>& vertices = mesh->Vertices();
  for (size_t quad = 0; quad < m_quadColumns.size(); ++quad) {
    // x = -0.4 on 10 columns gives 3; adding 0.5 before the floor keeps a 2.9999 from falling into
    // column 2.
    const float left = (vertices[quad * kVerticesPerQuad].position.x + 1) / 2 * static_cast<float>(cells.x);
    m_quadColumns[quad] = static_cast<int>(std::floor(left + 0.5f));
  }
  // Draw searches each row by halving, which works only on rising columns.
  for (int row = 0; row < cells.y; ++row) {
    if (!std::is_sorted(m_quadColumns.begin() + rowStarts[row], m_quadColumns.begin() + rowStarts[row + 1])) {
      m_quadColumns.clear();
      break;
    }
  }
  m_mesh = std::move(mesh);
  m_cells = cells;
  m_rowStarts = std::move(rowStarts);
  World::RequestRedraw();
}

void CellNumbersRenderer::Draw(DrawPass& pass) {
  if (!m_mesh) return;
  const Material& material = MaterialToDraw();
  const Mat4& localToWorld = GetNode()->LocalToWorld();
  const std::optional<CellsInView> seen =
      FindCellsInView(pass.WorldToClip() * localToWorld, pass.SurfaceSize(), pass.VisiblePixels(), m_cells);
  if (seen && seen->cellPixels <= material.GetFloat(kUnreadablePixels)) return;
  const int first = seen ? seen->firstRow : 0, end = seen ? seen->endRow : m_cells.y;
  m_parts.clear();
  const auto add = [&](size_t firstQuad, size_t endQuad) {
    if (firstQuad == endQuad) return;
    // Quads 4 to 6 make the part (24, 18), which ends at index 42; if the next row starts with
    // quad 7, the part grows instead of a new one being added.
    if (!m_parts.empty() && m_parts.back().first + m_parts.back().second == firstQuad * kIndicesPerQuad) {
      m_parts.back().second += (endQuad - firstQuad) * kIndicesPerQuad;  // Straight on from the last row's part.
    } else {
      m_parts.emplace_back(firstQuad * kIndicesPerQuad, (endQuad - firstQuad) * kIndicesPerQuad);
    }
  };
  if (!seen || m_quadColumns.empty() || (seen->firstColumn == 0 && seen->endColumn == m_cells.x)) {
    add(m_rowStarts[first], m_rowStarts[end]);
  } else {
    // Every vertex sent is transformed, in view or not: a close view sends only the part of each row that it shows.
    const auto columns = m_quadColumns.begin();
    for (int row = first; row < end; ++row) {
      const auto rowEnd = columns + m_rowStarts[row + 1];
      // With columns 0, 2, 3, 7 and a view from 2 up to 5, the two searches pick the quads in
      // columns 2 and 3.
      const auto from = std::lower_bound(columns + m_rowStarts[row], rowEnd, seen->firstColumn);
      const auto to = std::lower_bound(from, rowEnd, seen->endColumn);
      add(from - columns, to - columns);
    }
  }
  pass.DrawMeshParts(*m_mesh, material, localToWorld, m_parts);
}

}  // namespace dotloom
