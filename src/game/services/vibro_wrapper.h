// The device's vibration.
#pragma once

namespace dotloom {

class VibroWrapper {
 public:
  static bool IsVibroAvailable() {
    // PENDING: ask the device whether it can vibrate.
    return false;
  }
};

}  // namespace dotloom
