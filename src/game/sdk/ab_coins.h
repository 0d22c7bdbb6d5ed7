// The remote switch of the coin economy.
#pragma once

#include <string>

namespace dotloom {

class AbCoins {
 public:
  // The remote bool "enable_coins", read once a run.
  static bool IsCoins() {
    // PENDING: read "enable_coins" from the remote configuration.
    return false;
  }
  // The catalogue file for the coin economy and the pending migration.
  static std::string GetUrlLibrary() {
    // PENDING: choose by IsCoins() and whether saved works await migration.
    return IsCoins() ? "data/testlibrary/lib4.v2.json" : "data/library_6.json";
  }
};

}  // namespace dotloom
