// Syncs the saved works and the small records with the cloud slots.
#pragma once

namespace dotloom {

class CloudManager {
 public:
  static CloudManager* Instance() {
    static CloudManager instance;
    return &instance;
  }
  static void Init() {
    // PENDING: sign in and merge the slots with the local files.
  }
  void DeleteAllRecords() {}  // Cloud records are never deleted from here.
};

}  // namespace dotloom
