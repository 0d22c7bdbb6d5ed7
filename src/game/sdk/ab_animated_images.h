// The remote switch of animated pictures.
#pragma once

namespace dotloom {

class AbAnimatedImages {
 public:
  static AbAnimatedImages& Instance() {
    static AbAnimatedImages instance;
    return instance;
  }
  bool IsOn() const {
    // PENDING: "animated_pictures" is not none.
    return true;
  }
};

}  // namespace dotloom
