/*
 * Answers the game's questions about the device by forwarding them to named methods of the native
 * classes listed in Helpers, through NativeBridge. Some methods ask HasMethod first and fall back
 * to a value from the engine or a constant, so they also work without a device. The API level, the
 * cutout height and the GPU match are kept in file-level optionals once known. The rest converts
 * dates to and from epoch seconds and tracks the current and previous status bar style, which
 * ResetForTest clears together with the cached answers.
 */
#include "game/services/system_tools_wrapper.h"

#include <limits>

#include "base/clock.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/render/graphics_device.h"
#include "engine/render/screen.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/helpers.h"

namespace dotloom {

namespace {

constexpr char kInstallerPackage[] = "com.android.vending";
constexpr char kMaliG76[] = "Mali-G76";

// Empty means not known yet, so a real answer of 0 or false also counts as cached and is not asked
// for again.
std::optional<int> s_apiLevel;
std::optional<int> s_cutoutHeight;
std::optional<bool> s_isMaliG76;

// T defaults to void, so a caller names a type only when it wants an answer back.
template <class T = void, class... Args>
T System(std::string_view method, Args&&... arguments) {
  return NativeBridge::Call<T>(Helpers::SystemTool, method, std::forward<Args>(arguments)...);
}

template <class T = void, class... Args>
T Activity(std::string_view method, Args&&... arguments) {
  return NativeBridge::Call<T>(Helpers::Activity, method, std::forward<Args>(arguments)...);
}

}  // namespace

void SystemToolsWrapper::OpenUrl(const std::string& url) { NativeBridge::Call(Helpers::Application, "OpenURL", url); }

std::string SystemToolsWrapper::GetUid() { return System<std::string>("GetAdid"); }

std::string SystemToolsWrapper::GetInstanceId() { return Activity<std::string>("getFirebaseId"); }

std::string SystemToolsWrapper::GetAdjustId() { return System<std::string>("getAdjustId"); }

std::string SystemToolsWrapper::GetLocale() {
  if (!NativeBridge::HasMethod(Helpers::SystemTool, "GetLocale")) return Application::Locale();
  return System<std::string>("GetLocale");
}

std::string SystemToolsWrapper::GetInstallDateYYYY_MM_DD() { return System<std::string>("GetInstallDate"); }

// Splits the text at its dashes, so "2024-03-09" becomes DateTime(2024, 3, 9). Anything but three
// numeric parts, such as "2024-03", throws std::invalid_argument, which callers must be ready for.
DateTime SystemToolsWrapper::GetInstallDate() {
  const std::vector<std::string> parts = Split(GetInstallDateYYYY_MM_DD(), '-');
  if (parts.size() != 3) throw std::invalid_argument("The install date is not yyyy-MM-dd");
  const auto number = [](const std::string& part) {
    const std::optional<int> value = ParseNumber<int>(part);
    if (!value) throw std::invalid_argument("The install date is not yyyy-MM-dd");
    return *value;
  };
  return DateTime(number(parts[0]), number(parts[1]), number(parts[2]));
}

int SystemToolsWrapper::GetAndroidApiLevel() {
  // The fallback is returned without being stored, so s_apiLevel only ever holds a number the
  // device gave.
  if (!NativeBridge::HasMethod(Helpers::BuildVersion, "SDK_INT")) return kCurrentApiLevel;
  if (!s_apiLevel) s_apiLevel = NativeBridge::Call<int>(Helpers::BuildVersion, "SDK_INT");
  return *s_apiLevel;
}

int SystemToolsWrapper::GetDisplayCutoutHeight() {
  if (s_cutoutHeight) return *s_cutoutHeight;
  if (!NativeBridge::HasMethod(Helpers::CoreOrrinUtils, "GetStatusBarHeight")) {
    // The top safe inset stands in for the status bar height. It is not cached, so each call reads
    // the screen metrics as they are then.
    return RoundToInt(Screen::Metrics().safeInsets.y);
  }
  s_cutoutHeight = NativeBridge::Call<int>(Helpers::CoreOrrinUtils, "GetStatusBarHeight");
  return *s_cutoutHeight;
}

int SystemToolsWrapper::GetTimeForReturnLibrary() {
  return NativeBridge::Call<int>(Helpers::CorvaLuneWrapper, "GetTimeForReturnLibrary");
}

bool SystemToolsWrapper::OpenOtherApp(const std::string& appId) {
  return System<bool>("LaunchPackageInstalled", appId);
}

bool SystemToolsWrapper::IsOtherAppInstalled(const std::string& appId) {
  return System<bool>("isPackageInstalled", appId);
}

void SystemToolsWrapper::ShowToast(const std::string& message) { System("Toast", message, true); }

bool SystemToolsWrapper::HasNavbarOnScreen() { return System<bool>("hasNavbarOnScreen"); }

int SystemToolsWrapper::GetNavbarMode() { return System<int>("getNavbarMode"); }

std::string SystemToolsWrapper::GetAttributionAdNetworkName() {
  return System<std::string>("getAttributionAdNetworkName");
}

bool SystemToolsWrapper::CheckWritePermission() {
  return NativeBridge::Call<bool>(Helpers::PermissionsController, "CheckWritePermission");
}

void SystemToolsWrapper::RequestWritePermission() {
  NativeBridge::Call(Helpers::PermissionsController, "RequestWritePermission");
}

bool SystemToolsWrapper::IsCanShowStatusBarAndroid() { return Activity<bool>("isCanShowStatusBar"); }

void SystemToolsWrapper::ShowStatusBar() { Activity("ShowBar"); }

void SystemToolsWrapper::SetStatusBarColorForAndroid(bool light) {
  const char* method = light ? "setLightStatusBar" : "clearLightStatusBar";
  if (NativeBridge::HasMethod(Helpers::Activity, method)) Activity(method);
}

void SystemToolsWrapper::HideNativeKeyboard() { Activity("HideKeyBoard"); }

void SystemToolsWrapper::CheckKeyboardText() { Activity("CheckText"); }

bool SystemToolsWrapper::IsTimeAutomatic() { return Activity<bool>("isTimeAutomatic"); }

// With true, Android moves the task to the back even when this activity is not the task's root.
void SystemToolsWrapper::Minimize() { Activity("moveTaskToBack", true); }

// A call that throws is logged and answered with false, so the caller cannot tell it from a real
// no.
bool SystemToolsWrapper::GetGPState() {
  try {
    return Activity<bool>("GetIdBy", kInstallerPackage);
  } catch (const std::exception& error) {
    Log::Warning(std::string("The installer could not be asked: ") + error.what());
    return false;
  }
}

// Each step has its own try block, so a dialog that fails to hide does not keep the sheet from
// being closed.
void SystemToolsWrapper::HideAllAlert() {
  try {
    NativeBridge::Call(Helpers::DialogPlugin, "HideDialog");
  } catch (const std::exception& error) {
    Log::Info(std::string("No dialog to hide: ") + error.what());
  }
  try {
    ActionSheetWrapper::ForceClose();
  } catch (const std::exception& error) {
    Log::Info(std::string("The sheet did not close quietly: ") + error.what());
  }
}

int32_t SystemToolsWrapper::GetEpochTimeNow() { return GetEpochTime(Clock::UtcNow()); }

int32_t SystemToolsWrapper::GetEpochTime(DateTime date) {
  // The division drops the fraction towards zero: 1.5 seconds after 1970 gives 1, and 1.5 seconds
  // before it gives -1.
  const int64_t seconds = (date - DateTime::UnixEpoch()).Ticks() / kTicksPerSecond;
  // Clamped while still 64 bits wide, because narrowing first would wrap: a date in 2040 gives
  // 2147483647, not a negative number.
  return static_cast<int32_t>(
      std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The result is marked as UTC. For example, 86400 gives midnight on 2 January 1970, and negative
// seconds give dates before 1970.
DateTime SystemToolsWrapper::GetDateTimeFromEpoch(int32_t seconds) {
  return DateTime::UnixEpoch().WithKind(DateTimeKind::Utc).AddSeconds(seconds);
}

bool SystemToolsWrapper::IsMaliG76() {
  if (!s_isMaliG76) {
    const GraphicsDevice* device = GraphicsDevice::Current();
    // Without a graphics device the answer is false but stays uncached, so a call made once the
    // device exists still finds the real one.
    if (!device) return false;
    s_isMaliG76 = device->Name() == kMaliG76;
  }
  return *s_isMaliG76;
}

// Only a visible full-screen ad counts as another native view here.
bool SystemToolsWrapper::IsFocusOnAnotherNativeView() { return AdsWrapper::Instance().FullScreenAdVisible(); }

void SystemToolsWrapper::SetStatusBarStyle(int style, bool defaultStyle) {
  // Recorded before the early return below, so asking for the same style twice makes the previous
  // style equal the current one. IsStatusBarView reads this value.
  s_prevStatusBarStyle = s_currentStatusBarStyle;
  const int newStyle = defaultStyle ? kDefaultStatusBarStyle : style;
  // Skips the native call when nothing changes. The current style starts at -1, so even a first
  // request for the default style gets through.
  if (newStyle == s_currentStatusBarStyle) return;
  s_currentStatusBarStyle = newStyle;
  SetStatusBarColorForAndroid(newStyle == kLightStatusBarStyle);
}

// The two style values must match the initialisers in the header, or a reset would differ from a
// new run.
void SystemToolsWrapper::ResetForTest() {
  s_apiLevel.reset();
  s_cutoutHeight.reset();
  s_isMaliG76.reset();
  s_prevStatusBarStyle = kDefaultStatusBarStyle;
  s_currentStatusBarStyle = -1;
}

}  // namespace dotloom
