// The unlocking window's booster offers: boosters for a rewarded video.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace dotloom {

class ImageInfo;

enum class UnlockingWindowMode { Lasso, Bomb, LassoAuto, BombAuto, CellFinder, Coins, CoinsNoWiFi, CoinsNotEnought };

class UnlockingControllerWindow {
 public:
  // The handler hears (success, count, reason) for each reward, or a failure when the window closes without one.
  using RewardHandler = std::function<void(bool, int, const std::string&)>;

  static void Open(UnlockingWindowMode mode, RewardHandler onResult) {
    // PENDING: open the unlocking window with the booster offer of that mode.
    if (onResult) onResult(false, 0, {});
  }
  // The window that unlocks a locked picture for coins or a rewarded video; `source` names the screen it came from.
  static void OpenForPicture(std::shared_ptr<ImageInfo> picture, const std::string& source, bool debugMode) {
    // PENDING: WindowManager::OpenUnlockingWindow, the coin header placed for it, then Init with the picture.
  }
};

}  // namespace dotloom
