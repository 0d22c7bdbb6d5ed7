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

  // The double-tap tutorial: `onComplete` once the player has switched a colour by a double tap, `onClose` on its
  // close button.
  void InitDoubleTap(Action<> onComplete, Action<> onClose) {
    // PENDING: the double-tap tutorial's pages, with its completion and close actions.
  }
  // The player zoomed while the double-tap tutorial waited for it.
  void OnZoom() {
    // PENDING: move the double-tap tutorial on to its double-tap page.
  }
};

}  // namespace dotloom
