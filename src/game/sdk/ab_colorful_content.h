// The remote switch of the colourful catalogue.
#pragma once

namespace dotloom {

class ABColorfulContent {
 public:
  static ABColorfulContent& Instance() {
    static ABColorfulContent instance;
    return instance;
  }
  bool IsEnabled() const {
    // PENDING: "colorful_content_enabled" is 1.
    return false;
  }
};

}  // namespace dotloom
