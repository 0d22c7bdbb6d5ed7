// The in-game hints of the colouring screen, each shown until the player has done what it teaches.
#pragma once

namespace dotloom {

class TutorialManager {
 public:
  static TutorialManager& Instance() {
    static TutorialManager instance;
    return instance;
  }
  void DisableZoomTutorial() {
    // PENDING: hide the zoom hint once the player has zoomed.
  }
};

}  // namespace dotloom
