// The palette panel of the game screen: a page of boosters and pages of colour buttons.
#pragma once

#include "base/color.h"
#include "base/event.h"
#include "engine/scene/node.h"

namespace dotloom {

class ColorsPanel : public Component {
 public:
  // The panel of the open game screen, or null.
  static Handle<ColorsPanel> Instance() {
    // PENDING: the palette panel of the game screen.
    return nullptr;
  }
  // Makes the colour current as a tap on its button would; a double-tap choice counts apart.
  void ChangeColor(Color color, bool isDoubleTap) {
    // PENDING: select the colour's button, scroll to its page and update the current colour.
  }
  // How far the panel moves the middle of the board's view up, in screen pixels.
  float CenterOffset() const {
    // PENDING: the panel's height over the board.
    return 0;
  }
  int DoubleTapSwitches() const {
    // PENDING: colour switches by double tap.
    return 0;
  }
  // Raised with the page shown; page 0 holds the boosters.
  Event<int> OnColorPageIndexOpened;
  int CurrentPageIndex() const {
    // PENDING: the page the palette shows.
    return -1;
  }
  bool IsShakeAnimationFinished() const {
    // PENDING: whether the opening shake has ended.
    return true;
  }
  // The panel's position, half of which lifts hints clear of it.
  float GetPanelPtioPositionX() const {
    // PENDING: the panel's layout position.
    return 0;
  }
  int PaletteSwitches() const {
    // PENDING: colour switches on the palette.
    return 0;
  }
};

}  // namespace dotloom
