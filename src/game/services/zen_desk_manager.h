// The way to the support desk.
#pragma once

namespace dotloom {

class ZenDeskManager {
 public:
  static ZenDeskManager* Instance() {
    static ZenDeskManager instance;
    return &instance;
  }

  void HelpButtonClick() {
    // PENDING: open the help screen.
  }
};

}  // namespace dotloom
