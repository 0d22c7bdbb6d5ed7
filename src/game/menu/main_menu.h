// The window that holds the pages of the menu.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class MainMenu : public Component {
 public:
  void UpdateBonusTab(bool open) {
    // PENDING: refresh the bonus tab and its badge.
  }
};

}  // namespace dotloom
