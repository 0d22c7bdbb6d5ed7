#include "game/winscreen/rules/replay_painter.h"

#include <stdexcept>

#include "engine/render/texture.h"

namespace dotloom {

namespace {

// Below this squared distance from opaque white a cell counts as white: nothing to colour there.
constexpr float kWhiteDistance = 1e-10f;
constexpr uint8_t kHalfAlpha = 128;

}  // namespace

ReplayPainter::ReplayPainter(std::shared_ptr<Texture> target, std::vector<Color32> full, int width,
                             const std::vector<HistoryStep>* steps, Fill fill, bool fillChunkFromSteps)
    : m_target(std::move(target)),
      m_full(std::move(full)),
      m_width(width),
      m_height(width > 0 ? static_cast<int>(m_full.size()) / width : 0),
      m_steps(steps),
      m_fill(fill),
      m_fillChunkFromSteps(fillChunkFromSteps),
      allCoords(m_full.size(), false) {
  if (!m_target) throw std::invalid_argument("a replay needs a target texture");
  if (m_steps) m_stepSize = static_cast<int>(m_steps->size()) / kStepChunks;
}

bool ReplayPainter::IsWhite(Color32 color) {
  const Color c(color);
  const float r = c.r - 1, g = c.g - 1, b = c.b - 1, a = c.a - 1;
  return r * r + g * g + b * b + a * a < kWhiteDistance;
}

void ReplayPainter::PaintCell(int index) {
  m_target->SetPixel(index % m_width, index / m_width, m_full[index]);
  allCoords[index] = true;
}

bool ReplayPainter::NextChunk() {
  m_pause = false;
  return NextStepChunk() || NextFillChunk();
}

void ReplayPainter::Finish() {
  while (NextChunk()) {
  }
}

// The logged steps, a chunk of stepSize cells at a time; then one more chunk that closes the phase, which also takes
// the last steps when they fall short of a chunk.
bool ReplayPainter::NextStepChunk() {
  if (!m_steps || m_step > m_steps->size()) return false;
  while (m_step < m_steps->size()) {
    const HistoryStep& step = (*m_steps)[m_step++];
    for (const ShortVector2& cell : step.Vectors) {
      if (cell.X < 0 || cell.Y < 0 || cell.X >= m_width || cell.Y >= m_height) {
        ++m_skipped;  // A damaged log names a cell the picture does not have.
        continue;
      }
      PaintCell(cell.X + m_width * cell.Y);
    }
    m_counter += static_cast<int>(step.Vectors.size());
    if (m_counter >= m_stepSize) {
      m_counter = 0;
      return true;
    }
  }
  ++m_step;
  // The board's sequence starts its fill from nothing; the window's carries on counting what the steps left over.
  if (m_fill == Fill::AllUnlogged) m_counter = 0;
  return true;
}

void ReplayPainter::PrepareFill() {
  std::vector<int> order;
  if (m_fill == Fill::AllUnlogged) {
    for (int i = 0; i < static_cast<int>(m_full.size()); ++i) {
      if (!IsWhite(m_full[i])) order.push_back(i);
    }
  } else if (m_fill == Fill::StillClear) {
    const std::vector<Color32> now = m_target->GetPixels();
    for (int i = 0; i < static_cast<int>(m_full.size()); ++i) {
      if (now[i].a >= kHalfAlpha) continue;
      m_anyStillClear = true;
      if (!IsWhite(m_full[i])) order.push_back(i);
    }
  }
  Random::Shuffle(order);
  m_fillSize = m_fillChunkFromSteps && m_stepSize != 0 ? m_stepSize : static_cast<int>(order.size()) / kFillChunks;
  m_fillOrder = std::move(order);
}

bool ReplayPainter::NextFillChunk() {
  if (m_fill == Fill::None) return false;
  if (!m_fillOrder) {
    PrepareFill();
    // The window's replay waits a frame before it looks at what is still clear.
    if (m_anyStillClear) {
      m_pause = true;
      return true;
    }
  }
  while (m_fillAt < m_fillOrder->size()) {
    const int index = (*m_fillOrder)[m_fillAt++];
    if (allCoords[index] && m_fill == Fill::AllUnlogged) continue;  // The log painted it already.
    PaintCell(index);
    if (++m_counter >= m_fillSize) {
      m_counter = 0;
      return true;
    }
  }
  return false;  // The caller applies the last, partial chunk.
}

}  // namespace dotloom
