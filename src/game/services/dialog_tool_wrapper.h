// The device's own dialogs.
#pragma once

#include <string>
#include <string_view>

#include "base/event.h"

namespace dotloom {

namespace DialogToolWrapper {

inline void ShowNoInternetDialog() {
  // PENDING: the one-button dialog about the missing connection.
}

inline void ShowNoRewardedVideoDialog() {
  // PENDING: the dialog with the text key "video_unavail".
}

inline void ShowCustomDialog(std::string_view textKey) {
  // PENDING: a one-button dialog with the text of the key.
}

// The two-button dialog after a failed sign-in to the cloud saves; true when the player asks to try again.
inline void ShowGPServiceErrorDialog(Action<bool> onAnswer, const std::string& bodyKey, const std::string& yesKey,
                                     const std::string& noKey) {
  // PENDING: the device's dialog with the translated texts; answers false until it exists.
  if (onAnswer) onAnswer(false);
}

}  // namespace DialogToolWrapper

}  // namespace dotloom
