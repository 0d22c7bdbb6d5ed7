// The device's own dialogs.
#pragma once

#include <string_view>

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

}  // namespace DialogToolWrapper

}  // namespace dotloom
