// The unlocking window's booster offers: boosters for a rewarded video.
#pragma once

#include <functional>
#include <string>

namespace dotloom {

enum class UnlockingWindowMode { Lasso, Bomb, LassoAuto, BombAuto, CellFinder, Coins, CoinsNoWiFi, CoinsNotEnought };

class UnlockingControllerWindow {
 public:
  // The handler hears (success, count, reason) for each reward, or a failure when the window closes without one.
  using RewardHandler = std::function<void(bool, int, const std::string&)>;

  static void Open(UnlockingWindowMode mode, RewardHandler onResult) {
    // PENDING: open the unlocking window with the booster offer of that mode.
    if (onResult) onResult(false, 0, {});
  }
};

}  // namespace dotloom
