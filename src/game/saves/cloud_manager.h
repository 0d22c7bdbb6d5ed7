// The cloud save slots: signing in to the account that holds them, and keeping the saves in them.
#pragma once

#include <string>

#include "base/event.h"

namespace dotloom {

class CloudManager {
 public:
  // Null until the saves have set it up.
  static CloudManager* Instance() {
    // PENDING: the cloud manager of the saved works.
    return nullptr;
  }

  bool IsSignedIn() const {
    // PENDING: the account's sign-in state.
    return false;
  }
  // Whether this run's sync has merged the settings file.
  bool IsSettingsSynced() const {
    // PENDING: set by the cloud sync.
    return false;
  }
  // Signs in to the account; the handler hears whether it worked.
  void InitGP(Action<bool> onResult) {
    // PENDING: sign in to the cloud-save account.
    if (onResult) onResult(false);
  }
  void SaveRecord(const std::string& folder, const std::string& file, const std::string& type) {
    // PENDING: upload the file to its cloud slot.
  }
};

}  // namespace dotloom
