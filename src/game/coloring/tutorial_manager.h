// The in-game hints of the colouring screen, each shown until the player has done what it teaches.
#pragma once

namespace dotloom {

class TutorialManager {
 public:
  static TutorialManager& Instance() {
    static TutorialManager instance;
    return instance;
  }
  // The player picked a colour by double tap while the double-tap tutorial is open.
  void OnDoubleTapColorChosen() {
    // PENDING: move the double-tap tutorial on.
  }
  void DisableZoomTutorial() {
    // PENDING: hide the zoom hint once the player has zoomed.
  }
};

}  // namespace dotloom
