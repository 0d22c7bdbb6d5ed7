// The popup that announces a newly unlocked bonus.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace dotloom {

class UnlockBonusWindow : public Component {
 public:
  void Init(const std::string& pack, const std::string& pictureId) {
    // PENDING: show the pack's pictures.
  }
};

}  // namespace dotloom
