// The game's one door to the SDK modules.
#pragma once

namespace dotloom {

class CorvaLunePluginWrapper {
 public:
  static void SetLevelAttempt(int count) {
    // PENDING: hand the count to the advert module.
  }
};

}  // namespace dotloom
