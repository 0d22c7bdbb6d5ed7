// The developer's switches that the settings screen, the picture cells and the log console read.
#pragma once

#include "base/event.h"

namespace dotloom {

class DebugController {
 public:
  // Always there, so that screens may read it without a test.
  static DebugController* Instance() {
    static DebugController instance;
    return &instance;
  }

  // Sends the exception log to support.
  void ClickLogView();
  // Flips the debug captions of the picture cells and tells their listeners, then runs the crash reporter's test.
  void ClickDebugTexts();
  // Throws a null-handle error to the caller, marked for the crash reporter as the debug test while it passes.
  void SimulateNonFatal();

  // Setting it tells no one.
  bool EnableDebugTexts = false;
  bool EnableLogView() const { return m_enableLogView; }

  Event<bool> OnEnableDebugTexts;
  Event<bool> OnEnableLogView;

 private:
  bool m_enableLogView = false;
};

}  // namespace dotloom
