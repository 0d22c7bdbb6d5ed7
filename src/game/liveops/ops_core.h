// The core of the live-ops events: which events run and which pictures are their levels.
#pragma once

#include <string>

namespace dotloom {

class OpsCore {
 public:
  static OpsCore& Instance() {
    static OpsCore instance;
    return instance;
  }

  bool IsOpsLevel(const std::string& imageId) const {
    // PENDING: whether the picture is a level of an active live-ops event.
    return false;
  }
};

}  // namespace dotloom
