// The 2D colouring session: one a workbook scene, from opening a picture to leaving it.
#pragma once

#include "engine/scene/component.h"
#include "game/coloring/number_coloring.h"

namespace dotloom {

class NewWorkbookManager : public Component {
 public:
  // Null while no workbook scene runs.
  static Handle<NewWorkbookManager> Instance() {
    // PENDING: the session of the workbook scene.
    return nullptr;
  }

  // Null until the board is built.
  Handle<NumberColoring> GetNumberColoring() const {
    // PENDING: the session's board.
    return nullptr;
  }
};

}  // namespace dotloom
