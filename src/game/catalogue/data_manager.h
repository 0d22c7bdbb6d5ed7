// Loads the catalogue and fetches its files.
#pragma once

#include "base/event.h"
#include "game/catalogue/images_info.h"

namespace dotloom {

class DataManager {
 public:
  static DataManager& Instance() {
    static DataManager instance;
    return instance;
  }

  void GetImages(bool force, Action<std::shared_ptr<ImagesInfo>> callback, bool onlyLocal = false) {
    // PENDING: answer with the current catalogue.
  }
};

}  // namespace dotloom
