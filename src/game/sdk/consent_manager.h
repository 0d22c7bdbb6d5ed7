// The consent screens.
#pragma once

namespace dotloom {

class ConsentManager {
 public:
  static bool IsExplanationOpened() {
    // PENDING: whether the consent explanation is on screen.
    return false;
  }
};

}  // namespace dotloom
