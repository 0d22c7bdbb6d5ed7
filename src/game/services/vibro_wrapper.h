// The device's vibration.
#pragma once

namespace dotloom {

class VibroWrapper {
 public:
  enum class Vibration { Right, Wrong, Complete };

  // Each kind only while the player's setting for it is on.
  static void Vibrate(Vibration vibration) {
    // PENDING: vibrate the device with the kind's pattern.
  }

  static bool IsVibroAvailable() {
    // PENDING: ask the device whether it can vibrate.
    return false;
  }
};

}  // namespace dotloom
