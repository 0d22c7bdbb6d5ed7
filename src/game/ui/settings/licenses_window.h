// The licences of the pictures and icons that the game is drawn with, read inside the game from the about page.
#pragma once

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class LicensesWindow : public WindowPopup {
 public:
  std::string WindowName() const override { return "licenses"; }
};

}  // namespace dotloom
