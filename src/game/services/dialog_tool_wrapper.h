// The device's own dialogs.
#pragma once

namespace dotloom {

namespace DialogToolWrapper {

inline void ShowNoInternetDialog() {
  // PENDING: the one-button dialog about the missing connection.
}

}  // namespace DialogToolWrapper

}  // namespace dotloom
