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

// The offer of a cloud backup, with its title, text and two button keys; true for the second button ("yes").
inline void ShowGPServiceSharingDialog(Action<bool> onAnswer, const std::string& titleKey, const std::string& textKey,
                                       const std::string& noKey, const std::string& yesKey) {
  // PENDING: the device's two-button dialog; until it exists the offer goes unanswered.
}

// Asks before a saved work is deleted; true for "delete".
inline void ShowDeleteDialog(Action<bool> onAnswer) {
  // PENDING: the device's two-button dialog; until it exists nothing is deleted.
}

// The quit question of the back key, with the text key "close_gp_text" and the buttons "yes" and "no". "Yes" is the
// first button, so it answers false.
inline void ShowGPCloseApp(Action<bool> onAnswer) {
  // PENDING: the device's two-button dialog; until it exists the game stays open.
}

}  // namespace DialogToolWrapper

}  // namespace dotloom
