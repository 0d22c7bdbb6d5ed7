// What the device's system knows or can do for the game: identifiers, locale, install date, status bar, toasts, other
// apps, permissions and the dialogs it shows. Each is one call to the device, some of them cached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/date_time.h"

namespace dotloom {

class SystemToolsWrapper {
 public:
  static constexpr int kDefaultStatusBarStyle = 4;  // Also counts as the bar not being in view.
  static constexpr int kLightStatusBarStyle = 1;
  // What a run without a device, as in tools and tests, counts as.
  static constexpr int kCurrentApiLevel = 34;

  static std::string GetUid();
  static std::string GetIdfa() { return {}; }
  static std::string GetInstanceId();
  static std::string GetAdjustId();
  // Without a device to ask, as in tools and tests, the system's own.
  static std::string GetLocale();
  static std::string GetInstallDateYYYY_MM_DD();
  static DateTime GetInstallDate();
  // Without a device to ask, a current one.
  static int GetAndroidApiLevel();
  static int GetDisplayCutoutHeight();
  // Seconds of absence after which the start screen shows again; asked every time.
  static int GetTimeForReturnLibrary();
  // Opens a web page or a mail form with the device's own programs.
  static void OpenUrl(const std::string& url);
  static bool OpenOtherApp(const std::string& appId);
  static bool IsOtherAppInstalled(const std::string& appId);
  static void ShowToast(const std::string& message);
  static bool HasNavbarOnScreen();
  static int GetNavbarMode();
  static std::string GetAttributionAdNetworkName();
  static bool CheckWritePermission();
  static void RequestWritePermission();
  static bool IsCanShowStatusBarAndroid();
  static void ShowStatusBar();
  // Without a device there is no bar to colour.
  static void SetStatusBarColorForAndroid(bool light);
  static void HideNativeKeyboard();
  static void CheckKeyboardText();
  static bool IsTimeAutomatic();
  static void Minimize();
  static bool GetGPState();
  // Closes the device's dialog and the open sheet; failures are ignored.
  static void HideAllAlert();

  static int32_t GetEpochTimeNow();
  // Whole seconds from 1970 to the date as it reads, with no time zone; beyond 32 bits, the nearest limit.
  static int32_t GetEpochTime(DateTime date);
  static DateTime GetDateTimeFromEpoch(int32_t seconds);
  static bool IsMaliG76();
  static bool IsFocusOnAnotherNativeView();
  static bool IsStatusBarView() { return s_prevStatusBarStyle != kDefaultStatusBarStyle; }
  static void SetStatusBarStyle(int style, bool defaultStyle);
  static void SetPrevStatusBarStyle() { SetStatusBarStyle(s_prevStatusBarStyle, true); }
  static int GetSessionId() { return 0; }
  static void SendMail() {}
  static void TestCrash() {}
  static void SetStatusBarVisibility(bool) {}

  // Forgets the cached answers, as a new run would.
  static void ResetForTest();

 private:
  static inline int s_prevStatusBarStyle = kDefaultStatusBarStyle;
  static inline int s_currentStatusBarStyle = -1;
};

}  // namespace dotloom
