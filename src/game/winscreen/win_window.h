// The window shown when a picture is complete: the reward, the replay and the next pictures.
#pragma once

#include <memory>

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class SavedWorkData;

class WinWindow : public WindowPopup {
 public:
  std::string WindowName() const override {
    // PENDING: the win screen's name.
    return {};
  }

  std::shared_ptr<SavedWorkData> tempSavedWorkData;
};

}  // namespace dotloom
