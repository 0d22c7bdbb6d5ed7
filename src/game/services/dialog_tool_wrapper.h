// The device's own dialogs.
#pragma once

#include <string>

#include "base/event.h"

namespace dotloom {

namespace DialogToolWrapper {

inline void ShowNoInternetDialog() {
  // PENDING: the one-button dialog about the missing connection.
}

// The two-button dialog after a failed sign-in to the cloud saves; true when the player asks to try again.
inline void ShowGPServiceErrorDialog(Action<bool> onAnswer, const std::string& bodyKey, const std::string& yesKey,
                                     const std::string& noKey) {
  // PENDING: the device's dialog with the translated texts; answers false until it exists.
  if (onAnswer) onAnswer(false);
}

}  // namespace DialogToolWrapper

}  // namespace dotloom
