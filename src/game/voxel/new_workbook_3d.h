// The 3D game screen: the model's frame, the palette and the boosters.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class NewWorkbook3D : public BaseWindow {
 public:
  std::string WindowName() const override {
    // PENDING: the 3D game screen's name.
    return {};
  }
};

}  // namespace dotloom
