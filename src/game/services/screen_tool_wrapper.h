// What the device says about its screen.
#pragma once

namespace dotloom::ScreenToolWrapper {

// Pixels to a density-independent point; asked once. Without a device to ask, from the screen's dots per inch.
float Density();
// Height over width below 1.45.
bool Is4x3();
float GetHeightBackForSattusBarAndroid();
inline float IphoneXExtraPixels() { return 0; }
inline float IphoneXExtraBottomPixels() { return 0; }
inline bool IsIphoneX() { return false; }

void ResetForTest();

}  // namespace dotloom::ScreenToolWrapper
