// What the device says about its screen.
#pragma once

#include "engine/render/screen.h"

namespace dotloom {

namespace ScreenToolWrapper {

// Pixels to a density-independent point.
inline float Density() {
  // PENDING: ask the device.
  constexpr float kPointsPerInch = 160;
  return Screen::Dpi() / kPointsPerInch;
}

inline float GetHeightBackForSattusBarAndroid() {
  // PENDING: ask the device for the height of its status bar.
  return 0;
}

}  // namespace ScreenToolWrapper

}  // namespace dotloom
