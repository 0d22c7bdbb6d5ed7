// The runtime permissions that the camera and the gallery ask for, and the native classes of both. A request
// answers later, through a message; a player who refused once is offered the settings instead of a second request.
#pragma once

#include <string>

#include "base/event.h"

namespace dotloom::PhotoPermissions {

inline constexpr char kCameraClass[] = "com.helpers.CameraPlugin";
inline constexpr char kPickerClass[] = "com.helpers.ImagePicker";
inline constexpr char kCamera[] = "android.permission.CAMERA";
inline constexpr char kReadExternalStorage[] = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr char kReadMediaImages[] = "android.permission.READ_MEDIA_IMAGES";
// The last API level that reads the gallery with the storage permission.
inline constexpr int kLastStorageApiLevel = 32;

// The gallery's permission for an API level.
const char* GalleryPermission(int apiLevel);
bool IsGranted(const std::string& permission);
// Asks the player; the answer comes on a later frame, to a handler bound to its owner.
void Request(Owner owner, const std::string& permission, Action<bool> answer);
// Sends the player to the app's permission settings.
void ShowSettings();

}  // namespace dotloom::PhotoPermissions
