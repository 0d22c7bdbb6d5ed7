// The 2D game screen: the board's frame, the palette and the boosters.
#pragma once

#include <string>

#include "base/math.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Animator;
class Loupe;
class Text;

class NewWorkbook : public BaseWindow {
 public:
  std::string WindowName() const override {
    // PENDING: the game screen's name.
    return {};
  }

  // The game screen of the workbook scene, or null.
  static Handle<NewWorkbook> Current() {
    // PENDING: the open game screen.
    return nullptr;
  }
  // The area that the board camera frames: anchored at the top, its height a size delta.
  Handle<Node> CameraSpace() const {
    // PENDING: the game screen's board area.
    return nullptr;
  }
  Handle<Loupe> GetLoupe() const {
    // PENDING: the game screen's magnifier.
    return nullptr;
  }
  Handle<Animator> CentrateButtonAnimator() const {
    // PENDING: the animator of the centre button.
    return nullptr;
  }
  // True when no interstitial is ready at the placement while a booster popup waits, so that the popup may open.
  bool CheckBusterShowingPopup(int placement) const {
    // PENDING: ask the advert rules about the game screen's placement.
    return true;
  }
  // A screen point as a point of the named canvas.
  Vec2 ScreenToCanvas(const std::string& canvasName, Vec2 screenPoint) const {
    // PENDING: convert through the popup canvas.
    return screenPoint;
  }

  // What the completion sequence takes away, and the line it shows.
  Handle<Node> ColorPanelContent() const {
    // PENDING: the palette panel.
    return nullptr;
  }
  Handle<Node> TopPanel() const {
    // PENDING: the top panel.
    return nullptr;
  }
  Handle<Text> CongratulationText() const {
    // PENDING: the congratulation text element.
    return nullptr;
  }
  void DisableBannerOnWorkbook() {
    // PENDING: hide the game screen's banner and mark it banner-free.
  }
  // Saves the work, lets the advert rules choose, and opens the win window.
  void OpenWinWindow() {
    // PENDING: the end of a picture.
  }
};

}  // namespace dotloom
