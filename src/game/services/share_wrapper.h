// Sharing through the device's share sheet.
#pragma once

namespace dotloom {

class ShareWrapper {
 public:
  static void Init() {
    // PENDING: create the share service.
  }
  static void ShareApp() {
    // PENDING: share the game's store link.
  }
};

}  // namespace dotloom
