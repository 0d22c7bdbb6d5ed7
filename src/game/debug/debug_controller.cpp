#include "game/debug/debug_controller.h"

#include "game/core/exception_handler.h"

namespace dotloom {

void DebugController::ClickLogView() { ExceptionHandler::Instance()->SendLogToEmail(); }

void DebugController::ClickDebugTexts() {
  EnableDebugTexts = !EnableDebugTexts;
  OnEnableDebugTexts.Raise(EnableDebugTexts);
  // PENDING: the crash reporter's test (SimulateNonFatal) of the developer tools.
}

}  // namespace dotloom
