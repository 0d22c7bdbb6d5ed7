// Restores lost works from the server's list of a player's saves.
#pragma once

namespace dotloom {

class SavesRecoveryFromServerManager {
 public:
  static bool IsNeedToRecover() {
    // PENDING: whether the server lists works that this device lacks.
    return false;
  }
};

}  // namespace dotloom
