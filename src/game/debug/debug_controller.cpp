#include "game/debug/debug_controller.h"

#include "base/log.h"
#include "base/object.h"
#include "game/core/exception_handler.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"

namespace dotloom {
namespace {

constexpr char kNonFatalKey[] = "is_debug_nonfatal";

}  // namespace

void DebugController::ClickLogView() { ExceptionHandler::Instance()->SendLogToEmail(); }

void DebugController::ClickDebugTexts() {
  EnableDebugTexts = !EnableDebugTexts;
  OnEnableDebugTexts.Raise(EnableDebugTexts);
  SimulateNonFatal();
}

void DebugController::SimulateNonFatal() {
  CorvaLunePluginWrapper::SetCrashlyticsCustomKey(kNonFatalKey, "true");
  // The key goes back on the way out; a failure then must not end the game while the test's error passes.
  struct Unmark {
    ~Unmark() {
      try {
        CorvaLunePluginWrapper::SetCrashlyticsCustomKey(kNonFatalKey, "false");
      } catch (const std::exception& error) {
        Log::Error(error.what());
      }
    }
  } unmark;
  throw NullHandleError();
}

}  // namespace dotloom
