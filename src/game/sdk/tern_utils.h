// The SDK's device utilities: the native rate dialog, the status bar, the active screen's name, the notification
// permission, languages, crash and freeze intervals, disk space and audio streams; and three static native questions.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "base/event.h"
#include "base/json.h"
#include "base/math.h"
#include "engine/scene/node.h"

namespace dotloom {

// OnMessage parses these from the "state" text of a native message, so the spelling, lower case
// included, is part of that exchange and must not be restyled.
enum class RateDialogState : int32_t { shown, closed, rated, canceled };
DOTLOOM_ENUM_NAMES(RateDialogState, shown, closed, rated, canceled)
enum class StatusBarStyle : int32_t { Default, Light, Dark };
DOTLOOM_ENUM_NAMES(StatusBarStyle, Default, Light, Dark)
enum class HapticType : int32_t {
  // Counting starts at 1, so Impact_Light is 4 and Selection is 7; a zero-initialised value is
  // none of the named types.
  Notification_Success = 1,
  Notification_Warning,
  Notification_Failure,
  Impact_Light,
  Impact_Medium,
  Impact_Heavy,
  Selection,
};

// The native messages' records; the members are the JSON names.
struct StateMessage {
  std::string state;
};
// Filled by OnMessage from a permission message. Only a result for kNotificationPermission goes on
// to an event.
struct PermissionResult {
  std::string permission;
  bool result = false;
};
// One entry of the device's language list. A field the native side leaves out is an empty text, so
// readers must expect blanks, in Code as well.
struct Language {
  std::string Code, Country, Variant, Script;
};
struct PreferredLanguages {
  std::vector<Language> Languages;
};

// What the facade needs from a platform. TernUtils reaches its component through this type, so a
// new device function is declared here, implemented in TernUtilsAndroid and forwarded by
// TernUtils.
class ITernUtils {
 public:
  virtual ~ITernUtils() = default;
  // Raised by the implementation. The facade has events of the same names and passes these on, so
  // listeners added to the facade need not know which implementation is in use.
  Event<RateDialogState> RateDialogStateChanged;
  Event<bool> RequestForNotificationsResult;

  // True only once Initialize has run to its end, not as soon as the object exists.
  virtual bool IsInitialized() const = 0;
  virtual bool IsStatusBarShowLastInvoke() const = 0;
  virtual StatusBarStyle StatusBar() const = 0;
  virtual void SetStatusBar(StatusBarStyle style) = 0;
  // Must be harmless when repeated: the Android form returns at once if it has already finished.
  virtual void Initialize(bool isLogEnabled) = 0;
  virtual bool ShowRateDialog(int delayMilliseconds) = 0;
  virtual void ShowStatusBar() = 0;
  virtual void HideStatusBar() = 0;
  virtual void SetActiveScreenToModule(const std::string& screenId, bool toLowerCase) = 0;
  virtual bool IsHapticSupported() = 0;
  virtual void Haptic(HapticType type) = 0;
  virtual int64_t SecondsFromLastAnr() = 0;
  virtual int64_t SecondsFromLastFreezing() = 0;
  virtual int64_t SecondsFromLastCrash() = 0;
  virtual std::string GetLocalizationCode() = 0;
  virtual std::vector<std::string> GetPreferredLanguages() = 0;
  virtual std::vector<Language> GetDevicePreferredLanguages() = 0;
  virtual void RequestPermissionForNotifications() = 0;
  virtual void RegisterForRemoteNotifications() = 0;
  virtual Vec2i GetScreenSizePoints() = 0;
  virtual void ShareImage(const std::string& imagePath, Vec2 topLeftViewportOffset, Vec2 viewportSize) = 0;
  virtual int64_t GetAvailableDiskMemoryBytes() = 0;
  virtual bool IsStreamMute(int streamType) = 0;
  virtual int GetStreamVolume(int streamType) = 0;
  virtual std::string GetAdjustDeeplink() = 0;
  virtual std::string GetAppSettingsValue(const std::string& key) = 0;
};

// The native side, on the scene object "TernUtils".
class TernUtilsAndroid : public Component, public ITernUtils {
 public:
  // Compared with the permission named in a native result, to tell the notification answer from
  // answers about other permissions.
  static constexpr char kNotificationPermission[] = "android.permission.POST_NOTIFICATIONS";
  // The enumerators are the message names this component listens for, matched by their text.
  // Renaming one stops its message from being recognised.
  enum class Callbacks : int32_t { TRDialogStateChanged, TPermissionRequestResult };

  bool IsInitialized() const override { return m_isInitialized; }
  // Tells which of ShowStatusBar and HideStatusBar finished last, and false before either was
  // called. The native side is not asked, so a change made elsewhere does not show here.
  bool IsStatusBarShowLastInvoke() const override { return m_isStatusBarShowLastInvoke; }
  // The style last requested through SetStatusBar, not one read back from the device.
  StatusBarStyle StatusBar() const override { return m_statusBarStyle; }
  void SetStatusBar(StatusBarStyle style) override;
  void Initialize(bool isLogEnabled) override;
  bool ShowRateDialog(int delayMilliseconds) override;
  void ShowStatusBar() override;
  void HideStatusBar() override;
  void SetActiveScreenToModule(const std::string& screenId, bool toLowerCase) override;
  // Haptics are reported as unsupported, and Haptic accordingly does nothing, whatever type it is
  // given.
  bool IsHapticSupported() override { return false; }
  void Haptic(HapticType) override {}
  int64_t SecondsFromLastAnr() override;
  // Fixed answer without a native call. A caller must treat -1 as "no interval", not as a time
  // that has just passed.
  int64_t SecondsFromLastFreezing() override { return -1; }
  int64_t SecondsFromLastCrash() override;
  std::string GetLocalizationCode() override;
  std::vector<std::string> GetPreferredLanguages() override;
  std::vector<Language> GetDevicePreferredLanguages() override;
  void RequestPermissionForNotifications() override;
  void RegisterForRemoteNotifications() override {}
  Vec2i GetScreenSizePoints() override;
  void ShareImage(const std::string&, Vec2, Vec2) override {}
  int64_t GetAvailableDiskMemoryBytes() override;
  bool IsStreamMute(int streamType) override;
  int GetStreamVolume(int streamType) override;
  // An empty text here means that there is no link to follow; the native side is not asked.
  std::string GetAdjustDeeplink() override { return {}; }
  // Not on this platform: throws.
  std::string GetAppSettingsValue(const std::string& key) override;

  // What a channel message does; public for the tests.
  void OnMessage(const std::string& message, const std::string& data);

 private:
  // Sends the stored style to the native side. Called after a change of style and again after each
  // ShowStatusBar.
  void ApplyStatusBarStyle();

  // With Default nothing is sent, so until SetStatusBar is given Light or Dark the native style is
  // left alone.
  StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
  bool m_isStatusBarShowLastInvoke = false;
  bool m_isInitialized = false;
};
// ParseEnum in OnMessage relies on these names, so a value added to Callbacks has to be listed
// here as well.
DOTLOOM_ENUM_NAMES(TernUtilsAndroid::Callbacks, TRDialogStateChanged, TPermissionRequestResult)

// What the facade holds. Every member but the two Initialize forms goes to the native side, which is started on the
// first of them when nobody initialised it before.
class TernUtils : public Object {
 public:
  static constexpr char kLogTag[] = "[TernUtils]";
  static constexpr char kObjectName[] = "TernUtils";

  // Makes the scene object "TernUtils", which outlives scenes, when not yet initialised.
  void Initialize(bool isLogEnabled);
  // For a caller that has its own node for the component. As in the other form, a call after a
  // finished initialisation has no effect.
  void Initialize(Handle<Node> dontDestroyObject, bool isLogEnabled);
  // The handle is tested first, so this can be asked before anything was created.
  bool IsInitialized() const { return m_implementation && m_implementation->IsInitialized(); }
  // Null before Initialize.
  ITernUtils* Implementation() const { return m_implementation.Get(); }

  // These belong to the facade, so listeners can be added before the native side is started.
  // Adding one does not start it, and events begin to arrive only after initialisation.
  Event<RateDialogState> RateDialogStateChanged;
  Event<bool> RequestForNotificationsResult;

  // Although const, this may create the scene object and start the native side, as may the other
  // calls that go through Impl().
  bool IsStatusBarShowLastInvoke() const { return Impl().IsStatusBarShowLastInvoke(); }
  StatusBarStyle StatusBar() const { return Impl().StatusBar(); }
  void SetStatusBar(StatusBarStyle style) { Impl().SetStatusBar(style); }
  bool ShowRateDialog(int delayMilliseconds) { return Impl().ShowRateDialog(delayMilliseconds); }
  void ShowStatusBar() { Impl().ShowStatusBar(); }
  void HideStatusBar() { Impl().HideStatusBar(); }
  void SetActiveScreenToModule(const std::string& screenId, bool toLowerCase) {
    Impl().SetActiveScreenToModule(screenId, toLowerCase);
  }
  bool IsHapticSupported() { return Impl().IsHapticSupported(); }
  void Haptic(HapticType type) { Impl().Haptic(type); }
  int64_t SecondsFromLastAnr() { return Impl().SecondsFromLastAnr(); }
  int64_t SecondsFromLastFreezing() { return Impl().SecondsFromLastFreezing(); }
  int64_t SecondsFromLastCrash() { return Impl().SecondsFromLastCrash(); }
  std::string GetLocalizationCode() { return Impl().GetLocalizationCode(); }
  std::vector<std::string> GetPreferredLanguages() { return Impl().GetPreferredLanguages(); }
  std::vector<Language> GetDevicePreferredLanguages() { return Impl().GetDevicePreferredLanguages(); }
  void RequestPermissionForNotifications() { Impl().RequestPermissionForNotifications(); }
  void RegisterForRemoteNotifications() { Impl().RegisterForRemoteNotifications(); }
  Vec2i GetScreenSizePoints() { return Impl().GetScreenSizePoints(); }
  void ShareImage(const std::string& imagePath, Vec2 topLeftViewportOffset, Vec2 viewportSize) {
    Impl().ShareImage(imagePath, topLeftViewportOffset, viewportSize);
  }
  int64_t GetAvailableDiskMemoryBytes() { return Impl().GetAvailableDiskMemoryBytes(); }
  bool IsStreamMute(int streamType) { return Impl().IsStreamMute(streamType); }
  int GetStreamVolume(int streamType) { return Impl().GetStreamVolume(streamType); }
  std::string GetAdjustDeeplink() { return Impl().GetAdjustDeeplink(); }
  std::string GetAppSettingsValue(const std::string& key) { return Impl().GetAppSettingsValue(key); }

 private:
  // Returns a usable implementation or throws whatever starting it throws; unlike
  // Implementation(), it does not hand out null.
  ITernUtils& Impl();
  // Lets the const questions share the lazy start. The cast is valid only while the facade itself
  // is not defined as a const object, because Initialize writes m_implementation.
  const ITernUtils& Impl() const { return const_cast<TernUtils*>(this)->Impl(); }

  // The component belongs to its scene node and not to the facade. The handle is checked before
  // use, and an empty one makes Impl() initialise.
  Handle<TernUtilsAndroid> m_implementation;
  // What Impl() passes when it starts the native side itself; an explicit Initialize passes its
  // own argument and does not store it here.
  bool m_isLogEnabled = false;
};

// Three static native questions, behind a replaceable implementation.
class ITernStaticUtils {
 public:
  // Virtual because the implementation is held and destroyed through a unique_ptr to this
  // interface.
  virtual ~ITernStaticUtils() = default;
  virtual bool IsDarkMode() = 0;
  virtual float GetDeviceScale() = 0;
  virtual std::string GetLaunchParametersJson() = 0;
};

// Holds no state: each question is a fresh native call, so answers are not cached and may change
// between calls.
class TernStaticUtilsAndroid : public ITernStaticUtils {
 public:
  // Used only for their names, which are the native methods' names; the numeric values are not
  // sent.
  enum class Methods : int32_t { NativeIsDarkMode, NativeGetDeviceScale, GetLaunchParameters };
  bool IsDarkMode() override;
  float GetDeviceScale() override;
  std::string GetLaunchParametersJson() override;
};
DOTLOOM_ENUM_NAMES(TernStaticUtilsAndroid::Methods, NativeIsDarkMode, NativeGetDeviceScale, GetLaunchParameters)

namespace TernStaticUtils {
// Made on first use.
ITernStaticUtils& Implementation();
// Takes ownership. Passing null clears the slot, and the next question makes the Android
// implementation again.
void SetImplementation(std::unique_ptr<ITernStaticUtils> implementation);
// This and the next two ask the implementation in use at the time of the call, so a replacement
// takes effect at once.
bool IsDarkMode();
float GetDeviceScale();
std::string GetLaunchParametersJson();
// The launch parameters as an object's members; empty when the text is no JSON object.
std::map<std::string, Json> GetLaunchParametersDictionary();
}  // namespace TernStaticUtils

}  // namespace dotloom
