// The switches of remotely tuned features. Each turns one or two remote values into typed properties with built-in
// defaults; all but AbCoins read them again whenever a new configuration arrives, which may be on the SDK's thread.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "base/color.h"
#include "base/json.h"
#include "base/object.h"
#include "engine/scene/sole.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

// A coin configuration: a JSON object of prices and rewards, already validated.
using CoinsConfigMap = std::shared_ptr<const Json>;

// The base of the switches that follow the configuration.
class RemoteSwitch : public Object {
 public:
  RemoteSwitch(const RemoteSwitch&) = delete;
  RemoteSwitch& operator=(const RemoteSwitch&) = delete;
  // Reads again as an unconfigured start does.
  void OnWorldReset();

 protected:
  RemoteSwitch() = default;
  // Reads now and after every configuration.
  void Follow();
  virtual void Read() = 0;
};

// The coin economy. Read once a run: a later configuration changes nothing until the next start.
namespace AbCoins {
inline constexpr char UrlCoinsOff[] = "data/library_5.json";
inline constexpr char UrlCoinsOffMigration[] = "data/library_6.json";
inline constexpr char UrlCoinsOn[] = "data/testlibrary/lib4.json";
inline constexpr char UrlCoinsOnMigration[] = "data/testlibrary/lib4.v2.json";
extern const char kDefaultCoinsConfig[];

// "enable_coins", read on the first call; a read that fails counts as off.
bool IsCoins();
CoinsConfigMap GetConfigParam();
bool IsOnline();
bool IsCoinReward();
// The catalogue file for the coin economy and whether saved works still need migration.
std::string GetUrlLibrary();
// Forgets what was read, as a new run would.
void ResetForTest();
}  // namespace AbCoins

class AbCoins2 : public RemoteSwitch {
 public:
  enum class Coins2Type { none, lockstartx2, lockfinishx2, pricefinishx2, discountfinishx2 };
  static constexpr char CoinsConfigKey[] = "coins2_config";
  static const char kDefaultCoinsConfig[];
  static inline const Color LockedImageColor{0.8f, 0.8f, 0.8f, 1};
  // A type for screen recordings; nothing sets it, so it stays empty.
  static inline std::optional<Coins2Type> ScreencasterType;

  static AbCoins2& Instance();
  bool IsOn() const { return Type() != Coins2Type::none; }
  bool PriceShown() const { return Type() == Coins2Type::pricefinishx2 || Type() == Coins2Type::discountfinishx2; }
  bool DiscountShown() const { return Type() == Coins2Type::discountfinishx2; }
  int Discount() const;
  Coins2Type Type() const { return _type; }
  CoinsConfigMap CoinsConfig() const { return std::atomic_load(&_coinsConfig); }
  static std::string GetGroup();

 private:
  friend AbCoins2& PerProcess<AbCoins2, Outlives::Statics, Resets::WithWorld>();
  AbCoins2() { Follow(); }
  void Read() override;
  CoinsConfigMap _coinsConfig;
  std::atomic<Coins2Type> _type = Coins2Type::none;
};

class AbCoins3 : public RemoteSwitch {
 public:
  static AbCoins3& Instance();
  bool IsBackToMenuNew() const { return _betterTypeCoinsVisibility == 1 || _betterTypeCoinsVisibility == 2; }
  bool IsPremiumRecommendedImagesOnWinWindow() const { return _betterTypeCoinsVisibility == 1; }
  void ForceSetLibraryToOpenIfRequired() const;
  MainMenuPage GetPageToStartLibrary() const;
  // Throws before all A/B tests have started.
  bool IsNewBalance() const;
  static std::string GetGroup();

 private:
  friend AbCoins3& PerProcess<AbCoins3, Outlives::Statics, Resets::WithWorld>();
  AbCoins3() { Follow(); }
  void Read() override;
  std::atomic<int> _betterTypeCoinsVisibility = 0;
};

class AbAnimatedImages : public RemoteSwitch {
 public:
  enum class AnimatedImageType { none, after, beforeAfter };
  static AbAnimatedImages& Instance();
  bool IsOn() const { return _type != AnimatedImageType::none; }
  AnimatedImageType Type() const { return _type; }
  static std::string GetGroup();

 private:
  friend AbAnimatedImages& PerProcess<AbAnimatedImages, Outlives::Statics, Resets::WithWorld>();
  AbAnimatedImages() { Follow(); }
  void Read() override;
  std::atomic<AnimatedImageType> _type = AnimatedImageType::none;
};

class AbMysteryPic : public RemoteSwitch {
 public:
  enum class MysteryType { None, ExtraMystery, Replaced, ExtraRegular };
  static constexpr char TargetAdditionalLibraryFile[] = "data/testlibrary/lib5.v2.json";
  static AbMysteryPic& Instance();
  bool IsNeedToShowMystery() const { return _type == MysteryType::ExtraMystery || _type == MysteryType::Replaced; }
  bool IsUseAdditinalLibrary() const {
    return _type == MysteryType::ExtraMystery || _type == MysteryType::ExtraRegular;
  }
  MysteryType Type() const { return _type; }

 private:
  friend AbMysteryPic& PerProcess<AbMysteryPic, Outlives::Statics, Resets::WithWorld>();
  AbMysteryPic() { Follow(); }
  void Read() override;
  std::atomic<MysteryType> _type = MysteryType::None;
};

class AbColorSwitcher : public RemoteSwitch {
 public:
  static AbColorSwitcher& Instance();
  bool IsEnabled() const { return _isEnabled; }
  void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
  // Whether a wrong tap may vibrate.
  bool IsEnabledHaptic() const { return _isEnabledHaptic; }
  void SetIsEnabledHaptic(bool enabled) { _isEnabledHaptic = enabled; }

 private:
  friend AbColorSwitcher& PerProcess<AbColorSwitcher, Outlives::Statics, Resets::WithWorld>();
  AbColorSwitcher() { Follow(); }
  void Read() override;
  std::atomic<bool> _isEnabled = false;
  std::atomic<bool> _isEnabledHaptic = true;
};

class ABColorfulContent : public RemoteSwitch {
 public:
  static constexpr char TargetColorfulLibrary[] = "data/testlibrary/lib6.v2.json";
  static ABColorfulContent& Instance();
  bool IsEnabled() const { return _isEnabled; }

 private:
  friend ABColorfulContent& PerProcess<ABColorfulContent, Outlives::Statics, Resets::WithWorld>();
  ABColorfulContent() { Follow(); }
  void Read() override;
  std::atomic<bool> _isEnabled = false;
};

// The emoji before and after a game-screen interstitial.
namespace AbGsEmotions {
inline bool IsOn() { return true; }
}  // namespace AbGsEmotions

}  // namespace dotloom
