// Paints a finished picture into a texture in the order in which the player coloured it, a chunk a frame, so that a
// time-lapse lasts about the same whatever the size of the picture: the logged steps in about 25 chunks, then what
// the log does not hold in about 100.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/color.h"
#include "base/random.h"
#include "game/saves/history_step.h"

namespace dotloom {

class Texture;

class ReplayPainter {
 public:
  static constexpr int kStepChunks = 25;
  static constexpr int kFillChunks = 100;

  enum class Fill {
    AllUnlogged,  // Every cell the log did not paint and the picture does not leave white (the board's sequence).
    StillClear,   // Cells still clear in the target and not white in the picture (the win window's replay).
    None,         // An unfinished work: only what the log holds.
  };

  // `full` holds one colour a cell, row by row from the bottom; `target` is the picture's size.
  ReplayPainter(std::shared_ptr<Texture> target, std::vector<Color32> full, int width,
                const std::vector<HistoryStep>* steps, Fill fill, bool fillChunkFromSteps);

  // Paints the next chunk. False once everything is painted; the target is then complete.
  bool NextChunk();
  // Paints all that is left at once.
  void Finish();
  // The last chunk only waited a frame and painted nothing: the window's pause before it fills what is still clear.
  bool LastChunkWasPause() const { return m_pause; }
  // Cells of steps that lay outside the picture; they are passed over.
  int SkippedCells() const { return m_skipped; }

  static bool IsWhite(Color32 color);

 private:
  void PaintCell(int index);
  bool NextStepChunk();
  bool NextFillChunk();
  void PrepareFill();

  std::shared_ptr<Texture> m_target;
  std::vector<Color32> m_full;
  int m_width;
  int m_height;
  const std::vector<HistoryStep>* m_steps;
  Fill m_fill;
  bool m_fillChunkFromSteps;
  std::vector<bool> allCoords;
  size_t m_step = 0;
  int m_stepSize = 0;
  int m_counter = 0;
  bool m_anyStillClear = false;
  bool m_pause = false;
  std::optional<std::vector<int>> m_fillOrder;
  size_t m_fillAt = 0;
  int m_fillSize = 0;
  int m_skipped = 0;
};

}  // namespace dotloom
