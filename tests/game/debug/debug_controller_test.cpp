#include "game/debug/debug_controller.h"

#include <gmock/gmock.h>

#include "engine/native/native_bridge.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

using DebugControllerTest = WorldTest;

TEST_F(DebugControllerTest, TheCaptionSwitchTellsItsListenersAndThenThrowsTheMarkedTestError) {
  const Object device;
  std::vector<std::string> keys;
  NativeBridge::Register(&device, "com.google.firebase.crashlytics.FirebaseCrashlytics", "setCustomKey",
                         [&](const std::string& key, const std::string& value) { keys.push_back(key + "=" + value); });
  DebugController& debug = *DebugController::Instance();
  std::vector<bool> heard;
  debug.OnEnableDebugTexts.Add(&device, [&](bool enabled) { heard.push_back(enabled); });

  // The listeners have heard the new value by the time the error leaves the call. The marker key
  // is set to true before the error and back to false although it is thrown, hence two entries per
  // click.
  EXPECT_THROW(debug.ClickDebugTexts(), NullHandleError);
  EXPECT_TRUE(debug.EnableDebugTexts);
  EXPECT_THROW(debug.ClickDebugTexts(), NullHandleError);
  EXPECT_FALSE(debug.EnableDebugTexts);
  EXPECT_THAT(heard, ElementsAre(true, false));
  EXPECT_THAT(keys, ElementsAre("is_debug_nonfatal=true", "is_debug_nonfatal=false", "is_debug_nonfatal=true",
                                "is_debug_nonfatal=false"));
}

}  // namespace
}  // namespace dotloom
