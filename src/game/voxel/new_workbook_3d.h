// The 3D game screen: the model's frame, the palette and the boosters.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class Text;

class NewWorkbook3D : public BaseWindow {
 public:
  std::string WindowName() const override {
    // PENDING: the 3D game screen's name.
    return {};
  }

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
  void OpenWinWindow() {
    // PENDING: the end of a model.
  }
  void SaveWorkWithoutShot(bool force) {
    // PENDING: save the model's work without a new preview shot.
  }

  bool DisableSaveOnPause = false;  // Leaving the app does not save while it is set.
};

}  // namespace dotloom
