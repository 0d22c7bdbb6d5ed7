// Small helpers of the game: texture utilities, edge scrolling and the words that analytics send.
#pragma once

#include <string>

#include "engine/net/network.h"

namespace dotloom {

class GameHelper {
 public:
  // How the internet is reached, as a word for support and analytics.
  static std::string HelperConnection() {
    // PENDING: tell a local network ("WiFi") from a carrier's ("Mobile") once the device reports which.
    return Network::IsReachable() ? "WiFi" : "Not Reachable";
  }
};

}  // namespace dotloom
