// The coin balance and its manager.
#pragma once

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
  Coins& GetCoins() { return m_coins; }
  // What opening a locked picture costs, and what finishing one earns, by its height in cells.
  int GetWasteOfCoins(const ImageInfo& picture, int height) const {
    // PENDING: the price table of the coin configuration.
    return 0;
  }
  int GetRewardOfCoins(const ImageInfo& picture, int height) const {
    // PENDING: the reward table of the coin configuration.
    return 0;
  }

 private:
  Coins m_coins;
};

}  // namespace dotloom
