// The window that shows how to colour a picture or a model.
#pragma once

#include <string>

#include "game/ui/windows/base_window.h"

namespace dotloom {

class TutorialWindow : public BaseWindow {
 public:
  std::string WindowName() const override { return "tutorial"; }

  // Where it was opened from ("settings") and for what ("2D" or "3D").
  void Init(const std::string& placement, const std::string& type) {
    // PENDING: fill the tutorial's pages for the type.
  }
};

}  // namespace dotloom
