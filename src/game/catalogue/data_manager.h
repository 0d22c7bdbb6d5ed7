// Loads the catalogue and fetches its files.
#pragma once

#include "base/event.h"
#include "game/catalogue/images_info.h"

namespace dotloom {

class OneLanguageLockitInfo;

class DataManager {
 public:
  static DataManager& Instance() {
    static DataManager instance;
    return instance;
  }

  void GetImages(bool force, Action<std::shared_ptr<ImagesInfo>> callback, bool onlyLocal = false) {
    // PENDING: answer with the current catalogue.
  }

  // The handler may run twice: with the device's copy, which `force` passes over, then with a newer one from the
  // server.
  void GetOneLanguageLockit(bool force, const std::string& locale,
                            Action<std::shared_ptr<OneLanguageLockitInfo>> handler);
};

}  // namespace dotloom
