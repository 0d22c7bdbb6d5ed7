// The back key on a screen that the device draws over the game: it works the screen's close cross, as the back key
// leaves a phone's own dialog or screen, and goes no further. It is taken before the game's screens see it.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class BackCloses : public Component {
 public:
  static constexpr char kCross[] = "box/close";

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeBackKey();
};

}  // namespace dotloom
