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
  enum class TutorialKind { Boost, Zoom };
  void HideTutorial(TutorialKind kind, bool saveState, bool changePanel) {
    // PENDING: hide the hint, recording it only when asked.
  }
};

}  // namespace dotloom
