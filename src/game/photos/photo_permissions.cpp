/*
 * Checks and requests go to the native permissions controller, and a request's answer returns as a
 * message matched by its method name.
 */
#include "game/photos/photo_permissions.h"

#include <memory>

#include "engine/native/native_bridge.h"
#include "game/services/helpers.h"

namespace dotloom::PhotoPermissions {
namespace {

constexpr char kListener[] = "PhotoPermissionListener";
constexpr char kGrantedAnswer[] = "1";

}  // namespace

const char* GalleryPermission(int apiLevel) {
  return apiLevel <= kLastStorageApiLevel ? kReadExternalStorage : kReadMediaImages;
}

bool IsGranted(const std::string& permission) {
  return NativeBridge::Call<bool>(Helpers::PermissionsController, "CheckPermission", permission);
}

void Request(Owner owner, const std::string& permission, Action<bool> answer) {
  // Each request listens under a method of its own, and only once.
  static int requests = 0;
  const std::string method = "OnPermission" + std::to_string(++requests);
  auto heard = std::make_shared<bool>(false);
  // The listener is added before the request is sent, so an early answer is not missed.
  NativeBridge::Messages(kListener).Add(
      owner, [method, heard, answer = std::move(answer)](const std::string& name, const std::string& data) {
        // The name is compared first, so another request's message does not use up this one's
        // single answer. Any data other than kGrantedAnswer counts as a refusal.
        if (name != method || std::exchange(*heard, true)) return;
        if (answer) answer(data == kGrantedAnswer);
      });
  NativeBridge::Call(Helpers::PermissionsController, "RequestPermission", permission, std::string(kListener), method);
}

void ShowSettings() { NativeBridge::Call(Helpers::Activity, "ShowPersistentDialog"); }

}  // namespace dotloom::PhotoPermissions
