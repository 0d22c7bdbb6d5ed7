// The numbers of the board's cells: a quad for each cell to colour, drawn with the numbers shader. The quads are kept
// row by row, so that a close view draws only the cells it shows, a part of each row in view, and nothing is drawn
// while the cells are too small on the screen for the shader to show a number.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/math.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"

namespace dotloom {

// Which rows and columns of a board a view reaches, and how wide a cell is there. The board spans -1..1 on both axes of
// its own space and has cells.x columns and cells.y rows, the first at the bottom.
struct CellsInView {
  int firstRow = 0, endRow = 0;        // The rows from firstRow up to, not including, endRow.
  int firstColumn = 0, endColumn = 0;  // The same across.
  float cellPixels = 0;                // The length of a cell's bottom edge on the surface, in pixels.
};
// For a flat projection from the board's space to the clip space of a surface of surfaceSize pixels, of which
// visiblePixels are drawn on. None for a perspective or degenerate one, which must be drawn whole. A row or column
// partly in view counts, and so does one more on either side.
std::optional<CellsInView> FindCellsInView(const Mat4& boardToClip, Vec2i surfaceSize, const Rect& visiblePixels,
                                           Vec2i cells);

class CellNumbersRenderer final : public Renderer {
 public:
  // The material's cell width in pixels up to which the shader leaves the numbers out.
  static constexpr std::string_view kUnreadablePixels = "_UnreadablePixels";

  // The quads of a board of `cells`, four vertices and six indices each, bottom row first; rowStarts holds the first
  // quad of each row and, last, how many there are. Throws std::invalid_argument when they do not agree.
  void SetCells(std::shared_ptr<Mesh> mesh, Vec2i cells, std::vector<int> rowStarts);
  const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }

  void Draw(DrawPass& pass) override;

 private:
  std::shared_ptr<Mesh> m_mesh;
  Vec2i m_cells{0};
  std::vector<int> m_rowStarts;
  // Each quad's column, rising within each row; empty when the quads of a row are not in order across, which then
  // draws its rows whole.
  std::vector<int> m_quadColumns;
  std::vector<std::pair<size_t, size_t>> m_parts;  // The index ranges of the last draw, kept for their storage.
};

}  // namespace dotloom
