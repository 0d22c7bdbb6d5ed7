// The popup that shows the recovery of saved works from the server.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class RecoveryPopup : public Component {
 public:
  void Init() {
    // PENDING: subscribe to the recovery's progress and start the recovery task.
  }
};

}  // namespace dotloom
