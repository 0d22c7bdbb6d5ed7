// Shares images and texts through the device.
#pragma once

namespace dotloom {

class ShareWrapper {
 public:
  static void Init() {
    // PENDING: create the share service.
  }
};

}  // namespace dotloom
