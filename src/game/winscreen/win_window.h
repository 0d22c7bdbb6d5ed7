// The window shown when a picture is complete: the reward, the replay and the next pictures.
#pragma once

#include <memory>
#include <string>

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class SavedWorkData;

class WinWindow : public WindowPopup {
 public:
  std::string WindowName() const override {
    // PENDING: the win screen's name.
    return {};
  }

  // Shows the finished work: from the menu or straight after colouring, with its completed share (0..1, or 100 for a
  // work that opened complete) and what the advert rules did at the end of the picture.
  void Init(std::shared_ptr<SavedWorkData> work, const std::string& difficulty, bool fromMenu, float progress,
            bool openCompleteImage, int response) {
    // PENDING: fill the win window for the work.
  }

  std::shared_ptr<SavedWorkData> tempSavedWorkData;
};

}  // namespace dotloom
