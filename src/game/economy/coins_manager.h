// The coin balance: the model that stores it and the one operation that changes it, and the manager through which
// the rest of the game asks prices and rewards, charges and credits.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/event.h"
#include "engine/scene/sole.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {

class ImageInfo;

// The balance in the preferences. `Reward` is the part of the last reward still flying into the header, already
// counted in `Value`.
class Coins : public Object {
 public:
  // The largest balance earning may reach is one below this.
  static constexpr int kCeiling = 2147483647;
  // The first balance when the configuration gives none that can be used.
  static constexpr int kDefaultBalance = 1000;

  // Loads the stored balance, or on the economy's first run sets it up from `firstRunConfig`.
  explicit Coins(const CoinsConfigMap& firstRunConfig);

  Event<bool> ChangeCoins;  // True after earning; false after spending and after every change of Reward.

  int Value() const { return m_value; }
  // Only assigns: neither stores nor raises.
  void SetValue(int value) { m_value = value; }
  int ValueSync() const { return valueSync; }
  // Stores at once.
  void SetValueSync(int value);
  int Reward() const { return reward; }
  void SetReward(int value);

  // Spends or earns `value`; false, with nothing changed or raised, when the balance is short or would overflow.
  bool Synchronize(int value, bool increments, bool isNeedSave);
  void Apply() const;

 private:
  int m_value = 0;
  int valueSync = 0;
  int reward = 0;
};

class CoinsManager : public Object {
 public:
  static CoinsManager& Instance();

  Event<bool> ChangeCoins;
  Event<> ChangeState;  // IsReady changed; nothing in the economy raises it after start-up.

  // Loads or sets up the balance; the manager is then ready for the life of the app.
  void Initialization();
  bool IsInit() const { return m_isInit; }
  bool IsReady() const { return m_isReady; }
  // Throws std::logic_error before Initialization.
  dotloom::Coins& GetCoins() const;
  const std::shared_ptr<ImageInfo>& LastOpenImageForCoins() const { return m_lastOpenImageForCoins; }

  // The reward of a finished picture, doubled under "lockstartx2" for a picture a video doubled; without a record, the
  // 3D reward. `height` is in cells (0 for 3D).
  int GetRewardOfCoins(const ImageInfo* info, int height) const;
  int GetRewardOfCoins(const ImageInfo& info, int height) const { return GetRewardOfCoins(&info, height); }
  bool IsCoinsDoubleRewarded(const ImageInfo& info) const;
  int GetWasteOfCoins(const ImageInfo& info, int height) const;
  bool CheckCoins(const ImageInfo& info, int height) const;
  bool CheckCoins(int price) const;
  bool SetWasteOfCoins(const std::shared_ptr<ImageInfo>& info, int height);
  bool SetWasteOfCoinsPrice(const std::shared_ptr<ImageInfo>& info, int price);
  bool SetRewardOfCoins(int value);
  bool SetRewardOfCoins(const ImageInfo& info, int height);
  // "coins" for the picture bought last in this run.
  std::optional<std::string> GetLastImageInfoOpenedForCoins(const ImageInfo& info) const;

  // Forgets the balance, as a new run would.
  void ResetForTest();

 private:
  friend CoinsManager& PerProcess<CoinsManager>();
  CoinsManager() = default;
  bool Spend(const std::shared_ptr<ImageInfo>& info, int amount);

  std::unique_ptr<dotloom::Coins> m_coins;
  std::shared_ptr<ImageInfo> m_lastOpenImageForCoins;
  bool m_isInit = false;
  bool m_isReady = false;
};

}  // namespace dotloom
