// Facts about the screen and the machine that layouts and textures depend on.
#pragma once

#include <cstdint>

namespace dotloom {

namespace MySystemInfo {

// The canvas decides, so that layouts agree with the size it is scaled to.
bool IsTablet();
bool IsRatioHigherThan2();
float DeviceDiagonalSizeInInches();
float GetAspectRatio();  // Width over height.

// From 0 to 2, by the machine's memory.
int AppTextureQuality();
int TextureQualityFor(int64_t megabytes);

}  // namespace MySystemInfo

}  // namespace dotloom
