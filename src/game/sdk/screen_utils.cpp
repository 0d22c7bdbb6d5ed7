/*
 * Sorts the device into a class by pixels, density and aspect, and answers where the safe area
 * lies. One shared ScreenState holds the aspects, the class and both replaceable detectors.
 * DeviceType triggers the single computation, while the aspect getters only read its result. A
 * device detector must therefore be set before the first DeviceType call to have a say, whereas
 * the safe area detector is asked on each read.
 */
#include "game/sdk/screen_utils.h"

#include <cmath>

#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"

namespace dotloom {
namespace {

struct ScreenState {
  float aspect = -1;
  float inverseAspect = -1;
  TypeOfMobileDevice deviceType = TypeOfMobileDevice::Phone;
  std::unique_ptr<ISafeAreaDetector> safeArea;
  std::unique_ptr<IDeviceTypeDetector> deviceTypeDetector;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] { ScreenUtils::ResetForTests(); });

void Init() {
  ScreenState& state = State();
  // A positive aspect doubles as the sign that the state is filled.
  if (state.aspect > 0) return;
  const Vec2i size = Screen::Size();
  float aspect = static_cast<float>(size.y) / static_cast<float>(size.x);
  // Makes the result independent of orientation: 1920 by 1080 gives 0.5625, which turns into
  // 1.778.
  if (aspect < 1) aspect = 1 / aspect;
  state.aspect = aspect;
  state.inverseAspect = 1 / aspect;
  state.deviceType = ScreenUtils::DeviceTypeDetector().GetDeviceType(aspect);
}

}  // namespace

TypeOfMobileDevice DeviceTypeDetectorCommon::GetDeviceType(float aspect) {
  return Classify(Screen::Size(), Screen::Dpi(), aspect);
}

TypeOfMobileDevice DeviceTypeDetectorCommon::Classify(Vec2i pixels, float dpi, float aspect) {
  const float width = static_cast<float>(pixels.x);
  const float height = static_cast<float>(pixels.y);
  const float inches = std::sqrt(width * width + height * height) / dpi;
  // Tested first, so a long screen with a large enough diagonal is still a tablet.
  if (inches >= kTabletInches || aspect <= kTabletAspect) return TypeOfMobileDevice::Tablet;
  if (aspect > kPhoneXAspect) return TypeOfMobileDevice::PhoneX;
  // The limit is strict: 1080 by 1920 at 400 dpi is 5.5 inches with an aspect of 1.7778, just
  // under 1.778, and ends as Phone5. An aspect of 1.8 gives Phone, 2.0 gives PhoneX.
  if (static_cast<double>(aspect) > kPhoneAspect) return TypeOfMobileDevice::Phone;
  return TypeOfMobileDevice::Phone5;
}

Rect SafeAreaDetectorAndroid::SafeArea() {
  const int statusBar = NativeBridge::Call<int>(kCoreUtilsClass, "GetStatusBarHeight");
  // The origin is at the bottom left, so a shorter height cuts the strip off the top: 1920 with a
  // bar of 60 leaves 1860.
  return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height() - statusBar)};
}

namespace ScreenUtils {

Rect SafeArea() { return SafeAreaDetector().SafeArea(); }

TypeOfMobileDevice DeviceType() {
  Init();
  return State().deviceType;
}

bool IsTablet() { return DeviceType() == TypeOfMobileDevice::Tablet; }
float ScreenAspect() { return State().aspect; }
float InverseScreenAspect() { return State().inverseAspect; }

ISafeAreaDetector& SafeAreaDetector() {
  if (!State().safeArea) State().safeArea = std::make_unique<SafeAreaDetectorAndroid>();
  return *State().safeArea;
}

// Destroys the former detector, so references to it must not be kept. Null brings the default back
// on the next read.
void SetSafeAreaDetector(std::unique_ptr<ISafeAreaDetector> detector) { State().safeArea = std::move(detector); }

IDeviceTypeDetector& DeviceTypeDetector() {
  if (!State().deviceTypeDetector) State().deviceTypeDetector = std::make_unique<DeviceTypeDetectorCommon>();
  return *State().deviceTypeDetector;
}

void SetDeviceTypeDetector(std::unique_ptr<IDeviceTypeDetector> detector) {
  State().deviceTypeDetector = std::move(detector);
}

// Drops the detectors too; a custom one has to be set again afterwards.
void ResetForTests() { State() = {}; }

}  // namespace ScreenUtils
}  // namespace dotloom
