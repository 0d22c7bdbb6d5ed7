// The strip at the bottom of the screen that controls keep clear of.
#pragma once

namespace dotloom {

class SafeAreaGP {
 public:
  static SafeAreaGP* Instance() {
    static SafeAreaGP instance;
    return &instance;
  }

  int SafeAreaBottomDP() const {
    // PENDING: none when the remote switch is off.
    constexpr int kSafeZone = 16;
    return kSafeZone;
  }
};

}  // namespace dotloom
