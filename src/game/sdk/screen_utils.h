// The device's class (phone kinds or tablet), found once from the screen's proportions and size, and the safe area
// below the status bar.
#pragma once

#include <memory>

#include "base/math.h"

namespace dotloom {

// Flag values.
enum class TypeOfMobileDevice : int32_t { Phone = 1, Phone5 = 2, PhoneX = 4, Tablet = 8, All = 15 };

class IDeviceTypeDetector {
 public:
  virtual ~IDeviceTypeDetector() = default;
  // `aspect` is the longer side over the shorter.
  virtual TypeOfMobileDevice GetDeviceType(float aspect) = 0;
};

class ISafeAreaDetector {
 public:
  virtual ~ISafeAreaDetector() = default;
  virtual Rect SafeArea() = 0;
};

// Tablets by their diagonal or their squarish shape; phones by how long they are.
class DeviceTypeDetectorCommon : public IDeviceTypeDetector {
 public:
  static constexpr float kTabletInches = 7.8f;
  static constexpr float kTabletAspect = 1.5f;
  static constexpr float kPhoneXAspect = 1.9f;
  static constexpr double kPhoneAspect = 1.778;

  TypeOfMobileDevice GetDeviceType(float aspect) override;
  // The same for a given screen; a zero density gives an endless diagonal, so a tablet.
  static TypeOfMobileDevice Classify(Vec2i pixels, float dpi, float aspect);
};

// The screen below the status bar, in screen points from the bottom left; asks the native side at every read.
class SafeAreaDetectorAndroid : public ISafeAreaDetector {
 public:
  static constexpr char kCoreUtilsClass[] = "com.corvalune.core.CoreOrrinUtils";
  Rect SafeArea() override;
};

namespace ScreenUtils {
inline constexpr Vec2 PhoneReferenceResolution{375, 667};
inline constexpr Vec2 TabletReferenceResolution{834, 1194};

Rect SafeArea();
// Computed once, on the first read.
TypeOfMobileDevice DeviceType();
bool IsTablet();
// -1 until DeviceType was read.
float ScreenAspect();
float InverseScreenAspect();

ISafeAreaDetector& SafeAreaDetector();
void SetSafeAreaDetector(std::unique_ptr<ISafeAreaDetector> detector);
IDeviceTypeDetector& DeviceTypeDetector();
void SetDeviceTypeDetector(std::unique_ptr<IDeviceTypeDetector> detector);
// Forgets the device class, as a new process would.
void ResetForTests();
}  // namespace ScreenUtils

}  // namespace dotloom
