// The remote switch of mystery pictures.
#pragma once

namespace dotloom {

class AbMysteryPic {
 public:
  static AbMysteryPic& Instance() {
    static AbMysteryPic instance;
    return instance;
  }
  // The catalogue with the additional mystery pictures is asked for.
  bool IsUseAdditinalLibrary() const {
    // PENDING: "mystery_picture_enabled" is 1 or 3.
    return false;
  }
};

}  // namespace dotloom
