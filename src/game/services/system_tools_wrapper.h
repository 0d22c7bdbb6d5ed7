// Facts and services of the device's system.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/application.h"
#include "engine/render/screen.h"

namespace dotloom {

class SystemToolsWrapper {
 public:
  static constexpr int kCurrentApiLevel = 34;

  static std::string GetLocale() {
    // PENDING: ask the device's SystemTool, which maps the system's locale to a supported tag.
    return Application::Locale();
  }

  static int GetDisplayCutoutHeight() {
    // PENDING: ask the device.
    return ToInt(Screen::Metrics().safeInsets.y);
  }

  static int GetAndroidApiLevel() {
    // PENDING: the device's system level; the desktop counts as a current one.
    return kCurrentApiLevel;
  }

  static void SetStatusBarStyle(int style, bool defaultStyle) {
    // PENDING: set the status bar's style on the device.
  }

  static void OpenUrl(const std::string& url) {
    // PENDING: open the link in the device's browser.
  }

  // The graphics chip that needs a slightly smaller maximum zoom on the board.
  static bool IsMaliG76() { return GraphicsDeviceName() == "Mali-G76"; }
  static std::string GraphicsDeviceName() {
    // PENDING: the device's graphics device name.
    return {};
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
  // The ids that the survey report carries; nothing when the device has none.
  static std::optional<std::string> GetInstanceId() {
    // PENDING: the app instance's id.
    return std::nullopt;
  }
  static std::optional<std::string> GetUid() {
    // PENDING: the advertising id.
    return std::nullopt;
  }
  static std::optional<std::string> GetAdjustId() {
    // PENDING: the attribution id.
    return std::nullopt;
  }
};

}  // namespace dotloom
