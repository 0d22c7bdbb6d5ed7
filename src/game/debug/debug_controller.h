// The debugging tools that the settings screen hides.
#pragma once

namespace dotloom {

class DebugController {
 public:
  static DebugController* Instance() {
    static DebugController instance;
    return &instance;
  }

  void ClickLogView() {
    // PENDING: send the exception log to support.
  }
};

}  // namespace dotloom
