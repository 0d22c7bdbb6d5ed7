// Facts and services of the device's system.
#pragma once

#include <string>

#include "engine/platform/application.h"
#include "engine/render/screen.h"

namespace dotloom {

class SystemToolsWrapper {
 public:
  static std::string GetLocale() {
    // PENDING: ask the device's SystemTool, which maps the system's locale to a supported tag.
    return Application::Locale();
  }

  static int GetDisplayCutoutHeight() {
    // PENDING: ask the device.
    return ToInt(Screen::Metrics().safeInsets.y);
  }

  static bool IsStatusBarView() {
    // PENDING: whether the previous style of the status bar is not the hidden one.
    return false;
  }

  static bool IsCanShowStatusBarAndroid() {
    // PENDING: ask the device whether the status bar may show.
    return false;
  }
  static void ShowStatusBar() {
    // PENDING: leave full-screen mode.
  }
  static void HideAllAlert() {
    // PENDING: close every native dialog and action sheet.
  }
  // In seconds.
  static int GetTimeForReturnLibrary() {
    // PENDING: ask the device.
    return kDefaultTimeForReturnLibrary;
  }
  static constexpr int kDefaultTimeForReturnLibrary = 600;
};

}  // namespace dotloom
