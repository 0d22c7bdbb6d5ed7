// The coin balance and its manager.
#pragma once

#include <memory>

#include "base/event.h"

namespace dotloom {

class ImageInfo;

class Coins {
 public:
  // Coins earned on another device, not yet added here.
  int ValueSync() const {
    // PENDING: the pending amount under its preference key.
    return 0;
  }
  void SetValueSync(int amount) {
    // PENDING: store the pending amount.
  }
  void Synchronize(int amount, bool increments, bool save) {
    // PENDING: add to the balance.
  }
};

class CoinsManager {
 public:
  static CoinsManager& Instance() {
    static CoinsManager instance;
    return instance;
  }
  void Initialization() {
    // PENDING: load the balance and the prices.
  }
  bool IsInit() const {
    // PENDING: true once the balance is loaded.
    return false;
  }
  bool IsReady() const {
    // PENDING: true once the prices are known.
    return false;
  }
  Coins& GetCoins() { return m_coins; }
  // The coins a picture rewards, and what unlocking it costs, by its height in cells.
  int GetRewardOfCoins(const std::shared_ptr<ImageInfo>& picture, int height) const {
    // PENDING: the reward table.
    return 0;
  }
  int GetWasteOfCoins(const std::shared_ptr<ImageInfo>& picture, int height) const {
    // PENDING: the price table.
    return 0;
  }

  Event<> ChangeState;  // The economy was switched on or off, or became ready.

 private:
  Coins m_coins;
};

}  // namespace dotloom
