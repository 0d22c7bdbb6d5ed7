// Starts the game and owns its stores.
#pragma once

#include <memory>

namespace dotloom {

class SavedWorksList;

class MainManager {
 public:
  static MainManager& Instance() {
    static MainManager instance;
    return instance;
  }

  std::shared_ptr<SavedWorksList> GetSavedWorksList() const {
    // PENDING: the store that start-up creates.
    return nullptr;
  }
};

}  // namespace dotloom
