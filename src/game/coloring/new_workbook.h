// The 2D game screen: the board's frame, the palette and the boosters.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class NewWorkbook : public BaseWindow {
 public:
  std::string WindowName() const override {
    // PENDING: the game screen's name.
    return {};
  }
};

}  // namespace dotloom
