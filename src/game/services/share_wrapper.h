// Sharing through the device's share sheet.
#pragma once

#include <string>

#include "base/event.h"

namespace dotloom {

class ShareWrapper {
 public:
  static void Init() {
    // PENDING: create the share service.
  }
  static void ShareApp() {
    // PENDING: share the game's store link.
  }
  // The handler hears true and the channel the picture went out by.
  static void ShareImage(const std::string& headline, const std::string& subject, const std::string& text,
                         const std::string& filePath, float anchorX, float anchorY, float anchorZ,
                         Action<bool, std::string> handler) {
    // PENDING: hand the picture to the device's share tool.
  }
  static void CopyToClipboard(const std::string& text) {
    // PENDING: the device's clipboard.
  }
};

}  // namespace dotloom
