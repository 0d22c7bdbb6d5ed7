/*
 * Answers from the current screen and system values, keeping nothing between calls.
 */
#include "game/core/my_system_info.h"

#include <unistd.h>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"

namespace dotloom {

bool MySystemInfo::IsTablet() { return Canvas::IsTablet(); }

bool MySystemInfo::IsRatioHigherThan2() { return Screen::Height() > 2 * Screen::Width(); }

float MySystemInfo::DeviceDiagonalSizeInInches() { return glm::length(Screen::Bounds().Size() / Screen::Dpi()); }

float MySystemInfo::GetAspectRatio() { return Screen::Bounds().width / Screen::Bounds().height; }

int MySystemInfo::AppTextureQuality() {
  constexpr int64_t kMegabyte = 1 << 20;
  // Widening first keeps the product from overflowing a 32-bit long. A failed page count of -1
  // with 4096-byte pages divides to 0, which counts as unknown.
  return TextureQualityFor(int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) / kMegabyte);
}

int MySystemInfo::TextureQualityFor(int64_t megabytes) {
  constexpr int64_t kLeastForMiddle = 1000, kLeastForBest = 2100;
  if (megabytes <= 0) return 1;  // Unknown.
  // 999 gives 0, 1000 gives 1 and 2100 gives 2.
  return megabytes < kLeastForMiddle ? 0 : megabytes < kLeastForBest ? 1 : 2;
}

}  // namespace dotloom
