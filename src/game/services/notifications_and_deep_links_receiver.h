// Where the game's own links and the taps on its notifications come in.
#pragma once

#include <string>

namespace dotloom {

class NotificationsAndDeepLinksReceiver {
 public:
  // Runs the bonus link's handler as if the link had opened the game.
  static void DebugGetBonus(const std::string& link) {
    // PENDING: hand the link to the bonus handler.
  }
};

}  // namespace dotloom
