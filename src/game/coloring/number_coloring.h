// The 2D board: the cells of one picture, their colours and how far the player has coloured them.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

namespace dotloom {

class SavedWorkData;

class NumberColoring : public Component {
 public:
  // Cells to colour and cells coloured, as the last count of the progress found them.
  int32_t AllPixelsCount = 0;
  int32_t ColoredPixCount = 0;

  bool IsEmpty() const {
    // PENDING: whether no cell of the board is coloured.
    return true;
  }

  void SetSavedWorkData(SavedWorkData& work) {
    // PENDING: show the work's preview as the colour state, take its completion and step log, refresh the glitter.
  }
};

}  // namespace dotloom
