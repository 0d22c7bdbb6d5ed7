// The names of the device's helper classes that the native wrappers call.
#pragma once

namespace dotloom::Helpers {

inline constexpr char CopyToClipboard[] = "com.helpers.MyClipboardManager";
inline constexpr char PermissionsController[] = "com.helpers.PermissionsController";
inline constexpr char ZendeskWrapper[] = "com.helpers.ZendeskWrapper";
inline constexpr char SendEmail[] = "com.helpers.SendEmail";
inline constexpr char DialogPlugin[] = "com.helpers.DialogPlugin";
inline constexpr char SystemTool[] = "com.helpers.SystemTool";
inline constexpr char VibroController[] = "com.helpers.VibroController";
inline constexpr char ImagePickerData[] = "com.helpers.picker.ImagePickerData";
inline constexpr char ImagePicker[] = "com.helpers.picker.ImagePicker";
inline constexpr char ShareTool[] = "com.helpers.share.ShareTool";
inline constexpr char LocalNotifications[] = "com.helpers.LocalNotifications";
inline constexpr char CorvaLuneWrapper[] = "com.my.CorvaLuneWrapper";
// The app's own activity and the maker's core utilities, which some calls go to.
inline constexpr char Activity[] = "com.halvemoor.ZeraduvMainActivity";
// Links go to the engine's application object.
inline constexpr char Application[] = "Application";
inline constexpr char CoreOrrinUtils[] = "com.corvalune.core.CoreOrrinUtils";
inline constexpr char BuildVersion[] = "android.os.Build$VERSION";

}  // namespace dotloom::Helpers
