// The cloud sync: copies the saved works and the small records of the game to the player's cloud save slots and
// merges what comes back. Callers test the instance for presence first.
#pragma once

#include <string>

#include "base/event.h"
#include "game/core/storage/serializer.h"

namespace dotloom {

class CloudManager {
 public:
  // The cloud's saves were applied locally.
  static inline Event<> OnUpdateSaves;  // PENDING: raised by the cloud sync once it has merged the saves.

  // Null until the saves have set it up.
  static CloudManager* Instance() {
    // PENDING: the cloud manager of the saved works.
    return nullptr;
  }

  // Raised after booster counts were merged from the cloud.
  Event<> BoostersDataUpdated;

  bool IsSignedIn() const {
    // PENDING: the account's sign-in state.
    return false;
  }
  // Whether this run's sync has merged the settings file.
  bool IsSettingsSynced() const {
    // PENDING: set by the cloud sync.
    return false;
  }
  // Once the current sync has dealt with the cloud's copy of the saved works, each local save of them is uploaded.
  bool IsSavesSynced() const {
    // PENDING: set by the cloud sync.
    return false;
  }
  // Signs in to the account; the handler hears whether it worked.
  void InitGP(Action<bool> onResult) {
    // PENDING: sign in to the cloud-save account.
    if (onResult) onResult(false);
  }
  // Whether the cloud sync has taken over each record.
  bool IsGameProgressSynced() const { return false; }  // PENDING: set by the cloud sync.
  bool IsBoostersDataSynced() const { return false; }  // PENDING: set by the cloud sync.
  bool IsGlitterDataSynced() const { return false; }   // PENDING: set by the cloud sync.
  // False, uploading nothing, when the file's last save failed. A step log never leaves the device.
  bool SaveRecord(const std::string& folder, const std::string& file, const std::string& type) {
    if (Serializer::Errors(folder + file)) return false;
    // PENDING: upload a file that is no step log to its cloud slot when backup is on and the player is signed in.
    return true;
  }
  // Looks for saved-work files that the index names but the folder lacks, after a colouring scene.
  void CheckExistFiles() {
    // PENDING: restore missing work files from their cloud slots.
  }
  // Starts a sync of the saves with the slots.
  static void Init() {
    // PENDING: sign in and merge the slots with the local files.
  }
  void DeleteRecord(const std::string& fileName) {}  // No cloud slot is ever deleted.
  void DeleteAllRecords() {}                         // Cloud records are never deleted from here.
};

}  // namespace dotloom
