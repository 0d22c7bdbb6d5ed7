// The game's one door to the SDK modules.
#pragma once

#include <string>

namespace dotloom {

class CorvaLunePluginWrapper {
 public:
  static void SetLevelAttempt(int count) {
    // PENDING: hand the count to the advert module.
  }

  static void SetActiveScreen(const std::string& screen) {
    // PENDING: remember the screen and pass it to the SDK once consent is settled.
  }
};

}  // namespace dotloom
