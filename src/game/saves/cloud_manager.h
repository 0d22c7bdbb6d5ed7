// Backs the player's files up to cloud save slots.
#pragma once

#include <string>

namespace dotloom {

class CloudManager {
 public:
  static CloudManager& Instance() {
    static CloudManager instance;
    return instance;
  }

  // Whether the cloud sync has taken over each record.
  bool IsGameProgressSynced() const { return false; }  // PENDING: set by the cloud sync.
  bool IsBoostersDataSynced() const { return false; }  // PENDING: set by the cloud sync.
  bool IsGlitterDataSynced() const { return false; }   // PENDING: set by the cloud sync.

  // Uploads a file unless its last save failed; answers whether it did.
  bool SaveRecord(const std::string& folderPath, const std::string& fileName, const std::string& kind) {
    // PENDING: upload to the player's cloud save slots.
    return false;
  }
};

}  // namespace dotloom
