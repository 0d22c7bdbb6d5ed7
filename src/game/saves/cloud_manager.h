// The cloud sync: copies the saved works and the small records of the game to the player's cloud save slots and
// merges what comes back. Callers test the instance for presence first.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/core/storage/serializer.h"

namespace dotloom {

class CloudManager : public Component {
 public:
  static Handle<CloudManager> Instance() {
    // PENDING: the component of the start scene, registered at its creation.
    return nullptr;
  }

  // Each is true once the current sync has dealt with that record's cloud copy; from then on its saves are uploaded.
  bool IsSavesSynced = false;
  bool IsPhotosSynced = false;
  bool IsSettingsSynced = false;
  bool IsGameProgressSynced = false;
  bool IsBoostersDataSynced = false;
  bool IsGlitterDataSynced = false;

  // False, uploading nothing, when the file's last save failed. A step log never leaves the device.
  bool SaveRecord(const std::string& folderPath, const std::string& fileName, const std::string& kind) {
    if (Serializer::Errors(folderPath + fileName)) return false;
    // PENDING: hand the upload of a file that is no step log to the cloud save slots when backup is on and the
    // player is signed in.
    return true;
  }

  // No cloud slot is ever deleted.
  void DeleteRecord(const std::string& fileName) {}
};

}  // namespace dotloom
