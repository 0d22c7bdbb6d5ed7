// The coin popups that follow a finished picture: the coins tutorial and the reward, plain or automatic.
#pragma once

#include <memory>
#include <string>

#include "base/event.h"
#include "base/math.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class ImageInfo;

class CoinsTutorialPopup : public WindowPopup {
 public:
  std::string WindowName() const override {
    // PENDING: the coins tutorial's name.
    return {};
  }
};

class CoinsWinscreenPopup : public WindowPopup {
 public:
  std::string WindowName() const override {
    // PENDING: the reward popup's name.
    return {};
  }
  void Init(std::shared_ptr<ImageInfo> picture, int height, Action<> closeHandler) {
    // PENDING: count the picture's reward and call the handler when the popup closes.
  }
};

class CoinsWinscreenAutoPopup : public WindowPopup {
 public:
  std::string WindowName() const override {
    // PENDING: the automatic reward popup's name.
    return {};
  }
  void Init(std::shared_ptr<ImageInfo> picture, int height, Vec3 centerWorld, Action<> closeHandler) {
    // PENDING: fly the reward from the picture and call the handler when the popup closes.
  }
};

}  // namespace dotloom
