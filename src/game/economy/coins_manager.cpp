/*
 * Keeps the player's coin balance in the stored preferences and decides when it may grow or
 * shrink. Both kinds of change go through Coins::Synchronize, which refuses those that would leave
 * the allowed range, and CoinsManager adds rewards, prices and spending reports on top.
 * Initialization has to run before the balance is used, because it creates the Coins object and
 * forwards its change event to the manager's own listeners. A successful charge also records the
 * picture it paid for, which can be asked about later.
 */
#include "game/economy/coins_manager.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"
#include "engine/scene/sole.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/economy/helper_coins.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// The first balance of a configuration: its "balance" when that is a whole number of at least 0.
int FirstBalance(const CoinsConfigMap& config) {
  // A missing configuration, a fractional number, a negative one or an exception while reading all
  // give the default. So 0 is accepted as a real starting balance, while -3 and 12.5 are not.
  try {
    if (!config) return Coins::kDefaultBalance;
    const Json* balance = FindMember(*config, "balance");
    if (!balance || !balance->is_number_integer()) return Coins::kDefaultBalance;
    const std::optional<int> value = JsonAs<int>(*balance);
    return value && *value >= 0 ? *value : Coins::kDefaultBalance;
  } catch (const std::exception&) {
    return Coins::kDefaultBalance;
  }
}

}  // namespace

Coins::Coins(const CoinsConfigMap& firstRunConfig) {
  if (PlayerPrefsWrapper::Exists(HelperCoins::CoinsKey)) {
    m_value = PlayerPrefsWrapper::GetInt(HelperCoins::CoinsKey);
    SetValueSync(PlayerPrefsWrapper::GetInt(HelperCoins::CoinsSyncKey));
    // A nonzero stored sync amount is added to the balance and saved, then set back to 0 so that
    // the next start does not add it again.
    if (valueSync != 0) {
      Synchronize(valueSync, true, true);
      SetValueSync(0);
    }
  } else {
    reward = 0;
    m_value = FirstBalance(firstRunConfig);
    // Saving at once creates the key, so later starts take the branch above and the configuration
    // no longer affects the balance.
    Apply();
  }
  ChangeCoins.Raise(true);
}

void Coins::SetValueSync(int value) {
  valueSync = value;
  PlayerPrefsWrapper::SetInt(HelperCoins::CoinsSyncKey, value);
}

void Coins::SetReward(int value) {
  reward = value;
  ChangeCoins.Raise(false);
}

// Returns false with the balance untouched and no event raised when the change is refused. A
// charge may take the balance exactly to 0: with 50 coins, 50 passes and 51 does not. An increment
// must leave the sum strictly below kCeiling. Listeners run before the save, and without
// isNeedSave the new balance stays in memory until Apply is called.
bool Coins::Synchronize(int value, bool increments, bool isNeedSave) {
  if (!increments && m_value < value) return false;
  // Wide, so that the absolute value of the smallest int does not overflow.
  if (increments && int64_t{m_value} >= int64_t{kCeiling} - std::llabs(int64_t{value})) return false;
  m_value += increments ? value : -value;
  ChangeCoins.Raise(increments);
  if (isNeedSave) Apply();
  return true;
}

void Coins::Apply() const { PlayerPrefsWrapper::SetInt(HelperCoins::CoinsKey, m_value); }

CoinsManager& CoinsManager::Instance() { return PerProcess<CoinsManager>(); }

void CoinsManager::Initialization() {
  m_coins = std::make_unique<dotloom::Coins>(HelperCoins::ActiveConfig());
  m_coins->ChangeCoins.Add(Owner(this), [this](bool increments) { ChangeCoins.Raise(increments); });
  m_isReady = true;
  m_isInit = true;
}

dotloom::Coins& CoinsManager::GetCoins() const {
  if (!m_coins) throw std::logic_error("The coin balance is asked for before the economy started");
  return *m_coins;
}

bool CoinsManager::IsCoinsDoubleRewarded(const ImageInfo& info) const {
  if (AbCoins2::Instance().Type() != AbCoins2::Coins2Type::lockstartx2) return false;
  const auto ids = DataManager::Instance().CoinsDoubleReward();
  return ids && ids->contains(info.Id);
}

int CoinsManager::GetRewardOfCoins(const ImageInfo* info, int height) const {
  const int reward = HelperCoins::GetReward(info, height);
  // Only a known picture can be doubled, so a reward of 20 becomes 40 for a listed one and stays
  // 20 when info is null.
  return info && IsCoinsDoubleRewarded(*info) ? reward * 2 : reward;
}

int CoinsManager::GetWasteOfCoins(const ImageInfo& info, int height) const {
  return HelperCoins::GetPrice(info, height);
}

bool CoinsManager::CheckCoins(const ImageInfo& info, int height) const {
  return CheckCoins(HelperCoins::GetPrice(info, height));
}

bool CoinsManager::CheckCoins(int price) const { return GetCoins().Value() >= price; }

bool CoinsManager::SetWasteOfCoins(const std::shared_ptr<ImageInfo>& info, int height) {
  return Spend(info, HelperCoins::GetPrice(*info, height));
}

bool CoinsManager::SetWasteOfCoinsPrice(const std::shared_ptr<ImageInfo>& info, int price) {
  return Spend(info, price);
}

bool CoinsManager::Spend(const std::shared_ptr<ImageInfo>& info, int amount) {
  const std::string contentType = info->Is3D ? "3d" : "2d";
  if (info->ImageType() == ImageType::Book) {
    AnalyticsManager::Instance().CoinsSpend(amount, GetCoins().Value(), "book", info->Id, contentType, "");
  } else {
    // The difficulty comes from the file's height, which may only arrive later; the balance is the one at that
    // moment, so a file that comes after the charge reports what is left.
    DataManager::Instance().GetImageAsset(
        info,
        [this, amount, id = info->Id, contentType](bool ok, std::optional<std::string>, std::shared_ptr<Texture> file) {
          // The answer may come after ResetForTest has dropped the balance, hence the check on
          // m_coins; without a file there is no height to take the difficulty from.
          if (!ok || !file || !m_coins) return;
          AnalyticsManager::Instance().CoinsSpend(amount, m_coins->Value(), "picture", id, contentType,
                                                  HelperCoins::GetDifficulty(file->Height()));
        },
        DataManager::kPictureTimeLimit);
  }
  // A refused charge returns here, so the previously paid picture stays remembered.
  if (!GetCoins().Synchronize(amount, false, true)) return false;
  m_lastOpenImageForCoins = info;
  return true;
}

bool CoinsManager::SetRewardOfCoins(int value) { return GetCoins().Synchronize(value, true, true); }

bool CoinsManager::SetRewardOfCoins(const ImageInfo& info, int height) {
  return SetRewardOfCoins(HelperCoins::GetReward(&info, height));
}

std::optional<std::string> CoinsManager::GetLastImageInfoOpenedForCoins(const ImageInfo& info) const {
  // Compares ids rather than pointers, so another ImageInfo object for the same picture matches
  // too. Only the latest charge is remembered.
  if (m_lastOpenImageForCoins && m_lastOpenImageForCoins->Id == info.Id) return "coins";
  return std::nullopt;
}

void CoinsManager::ResetForTest() {
  m_coins.reset();
  m_lastOpenImageForCoins.reset();
  m_isInit = false;
  m_isReady = false;
}

}  // namespace dotloom
