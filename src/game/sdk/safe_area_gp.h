// The strip at the bottom of the screen that controls keep clear of, switched remotely.
#pragma once

#include "engine/scene/sole.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {

class SafeAreaGP : public RemoteSwitch {
 public:
  static SafeAreaGP* Instance();

  // In density-independent points.
  float SafeAreaBottomDP() const {
    constexpr float kSafeZone = 16;
    return _isEnabled ? kSafeZone : 0;
  }

 private:
  friend SafeAreaGP& PerProcess<SafeAreaGP, Outlives::Statics, Resets::WithWorld>();
  SafeAreaGP() { Follow(); }
  void Read() override;
  std::atomic<bool> _isEnabled = true;
};

}  // namespace dotloom
