/*
 * Asks the device's system tool about the screen through the native bridge, and falls back to a
 * plain answer where the bridge has no such method. The density is kept between calls and
 * forgotten when the world resets.
 */
#include "game/services/screen_tool_wrapper.h"

#include <optional>

#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/services/helpers.h"

namespace dotloom::ScreenToolWrapper {

namespace {

constexpr float kPointsPerInch = 160;
constexpr float kSquarishRatio = 1.45f;

std::optional<float> s_density;  // Asked once a run: a reset world may stand on another screen.

[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { s_density.reset(); });

bool HasDevice(const char* method) { return NativeBridge::HasMethod(Helpers::SystemTool, method); }

}  // namespace

float Density() {
  if (s_density) return *s_density;
  // This answer is not kept, so a later call asks the device again; 320 dots per inch give 320 /
  // 160 = 2.
  if (!HasDevice("getScreenDensity")) return Screen::Dpi() / kPointsPerInch;
  s_density = NativeBridge::Call<float>(Helpers::SystemTool, "getScreenDensity");
  return *s_density;
}

bool Is4x3() { return static_cast<float>(Screen::Height()) / static_cast<float>(Screen::Width()) < kSquarishRatio; }

float GetHeightBackForSattusBarAndroid() {
  if (!HasDevice("HeightStatusBar")) return 0;
  return static_cast<float>(NativeBridge::Call<int>(Helpers::SystemTool, "HeightStatusBar"));
}

void ResetForTest() { s_density.reset(); }

}  // namespace dotloom::ScreenToolWrapper
