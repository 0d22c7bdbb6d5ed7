#include "game/sdk/ab_switches.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "game/core/internet_reachability_controller.h"
#include "game/economy/helper_coins.h"
#include "game/menu/main_menu.h"
#include "game/saves/migration_manager.h"
#include "game/sdk/ab_tests.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/safe_area_gp.h"
#include "game/sdk/tern_ab_controller.h"
#include "game/sdk/tern_config.h"

namespace dotloom {

namespace {

const CorvaLunePluginWrapper& Config() { return CorvaLunePluginWrapper::Instance(); }

// Set while the switches read again for a world that was reset: that world has no configuration yet, as a fresh start
// has none, and the facade must not be made again while the old world is being put away.
thread_local bool t_unconfigured = false;

int RemoteInt(std::string_view key, int defaultValue) {
  return t_unconfigured ? defaultValue : Config().GetConfigParamInt(key, defaultValue);
}

// An enumeration's value for a remote number, or its first value when the number names none.
template <class E>
E EnumFromRemote(std::string_view key, E last) {
  const int value = RemoteInt(key, 0);
  return value >= 0 && value <= static_cast<int>(last) ? static_cast<E>(value) : E{};
}

std::string RemoteText(std::string_view key, const std::string& defaultValue) {
  if (t_unconfigured) return defaultValue;
  return Config().GetConfigParamString(key, defaultValue).value_or(std::string());
}

// A group asked once all tests have started, and kept once the SDK has one.
class CachedGroup {
 public:
  explicit CachedGroup(ABTests test) : m_test(test) {}
  std::string Get() {
    const std::lock_guard lock(m_mutex);
    IABTest* controller = ABGroups::AbController();
    if (_savedGroup.empty() && controller && controller->IsAllTestsStarted())
      _savedGroup = controller->GetGroup(m_test).value_or("");
    return _savedGroup;
  }

 private:
  ABTests m_test;
  std::mutex m_mutex;
  std::string _savedGroup;
};

CachedGroup s_coins2Group(ABTests::ab_coins2_new);
CachedGroup s_coins3Group(ABTests::ab_coins3_new);
CachedGroup s_animatedGroup(ABTests::ab_animatedpic2_new);

}  // namespace

void RemoteSwitch::Follow() {
  Read();
  // A switch lives as long as the program, the configuration only as long as its world: follow whichever is current.
  TernConfig::AnyConfigUpdated().Add(Owner(this), [this] { Read(); });
}

void RemoteSwitch::OnWorldReset() {
  // A reset world starts with no configuration, and what the last one said must not carry over into it.
  t_unconfigured = true;
  Read();
  t_unconfigured = false;
}

// ---- AbCoins

const char AbCoins::kDefaultCoinsConfig[] =
    R"({"is_online":1,"balance":1000,"super_easy":[300,200],"easy":[500,300],"medium":[700,400],)"
    R"("fullscreen":[2200,1100],"3d":[1000,500],"book":[3500]})";

namespace {
std::mutex s_coinsMutex;
std::optional<bool> s_coinsStart;  // AB_coins_start, present once the read is done.
CoinsConfigMap s_coinsConfig;
}  // namespace

bool AbCoins::IsCoins() {
  const std::lock_guard lock(s_coinsMutex);
  if (!s_coinsStart) {
    try {
      s_coinsStart = Config().GetConfigParamBool("enable_coins", false);
    } catch (const std::exception& error) {
      Log::Warning(std::string("The coin switch could not be read: ") + error.what());
      s_coinsStart = false;
    }
  }
  return *s_coinsStart;
}

CoinsConfigMap AbCoins::GetConfigParam() {
  const std::lock_guard lock(s_coinsMutex);
  if (!s_coinsConfig) {
    s_coinsConfig =
        HelperCoins::ParseAndValidateConfig(RemoteText("coins_config", kDefaultCoinsConfig), 0, kDefaultCoinsConfig);
  }
  return s_coinsConfig;
}

bool AbCoins::IsOnline() {
  if (!IsCoins()) return false;
  const CoinsConfigMap config = GetConfigParam();
  return config && GetMember<int>(*config, "is_online") == 1;
}

bool AbCoins::IsCoinReward() {
  if (!IsCoins()) return false;
  return IsOnline() ? InternetReachabilityController::IsAvailable() : true;
}

std::string AbCoins::GetUrlLibrary() {
  const bool migration = MigrationManager::IsNeedMigration();
  if (IsCoins()) return migration ? UrlCoinsOn : UrlCoinsOnMigration;
  return migration ? UrlCoinsOff : UrlCoinsOffMigration;
}

void AbCoins::ResetForTest() {
  const std::lock_guard lock(s_coinsMutex);
  s_coinsStart.reset();
  s_coinsConfig.reset();
}

// ---- AbCoins2

const char AbCoins2::kDefaultCoinsConfig[] =
    R"({"balance":10000,"discount":50,"super_easy":[350,100],"easy":[500,200],"medium":[700,300],)"
    R"("fullscreen":[2200,750],"3d":[950,350],"book":[4000]})";

AbCoins2& AbCoins2::Instance() { return PerProcess<AbCoins2, Outlives::Statics, Resets::WithWorld>(); }

void AbCoins2::Read() {
  // The configuration goes first, so a reader may briefly see it with the old type.
  std::atomic_store(&_coinsConfig, HelperCoins::ParseAndValidateConfig(RemoteText(CoinsConfigKey, kDefaultCoinsConfig),
                                                                       1, kDefaultCoinsConfig));
  _type = EnumFromRemote("coins2_enabled_type", Coins2Type::discountfinishx2);
}

int AbCoins2::Discount() const {
  const CoinsConfigMap config = CoinsConfig();
  return config ? GetMember<int>(*config, "discount").value_or(0) : 0;
}

std::string AbCoins2::GetGroup() { return s_coins2Group.Get(); }

// ---- AbCoins3

AbCoins3& AbCoins3::Instance() { return PerProcess<AbCoins3, Outlives::Statics, Resets::WithWorld>(); }

void AbCoins3::Read() { _betterTypeCoinsVisibility = RemoteInt("better_coins_visibility", 0); }

void AbCoins3::ForceSetLibraryToOpenIfRequired() const {
  if (IsBackToMenuNew()) MainMenu::ForceOpenLibrary = true;
}

MainMenuPage AbCoins3::GetPageToStartLibrary() const {
  const MainMenuPage page = MainMenu::LastPage;
  if (!IsBackToMenuNew()) return page;
  switch (page) {
    case MainMenuPage::Bonus:
    case MainMenuPage::Books:
    case MainMenuPage::Daily:
    case MainMenuPage::MyWorks:
    case MainMenuPage::InProgress:
    case MainMenuPage::Photos: return MainMenuPage::Library;
    default: return page;
  }
}

bool AbCoins3::IsNewBalance() const {
  IABTest* controller = ABGroups::AbController();
  if (!controller) throw TernAbInitializationException(TernAbController::kNotStarted);
  const std::string newGroup = controller->GetGroup(ABTests::ab_coins3_new).value_or("");
  const std::string oldGroup = controller->GetGroup(ABTests::ab_coins3_old).value_or("");
  return newGroup == "ab_coins3_new_visibilitybalance" || newGroup == "ab_coins3_new_visibilityprice" ||
         oldGroup == "ab_coins3_old_visibilitybalance" || oldGroup == "ab_coins3_old_visibilityprice";
}

std::string AbCoins3::GetGroup() { return s_coins3Group.Get(); }

// ---- The others

AbAnimatedImages& AbAnimatedImages::Instance() {
  return PerProcess<AbAnimatedImages, Outlives::Statics, Resets::WithWorld>();
}

void AbAnimatedImages::Read() { _type = EnumFromRemote("animated_pictures", AnimatedImageType::beforeAfter); }

std::string AbAnimatedImages::GetGroup() { return s_animatedGroup.Get(); }

AbMysteryPic& AbMysteryPic::Instance() { return PerProcess<AbMysteryPic, Outlives::Statics, Resets::WithWorld>(); }

void AbMysteryPic::Read() { _type = EnumFromRemote("mystery_picture_enabled", MysteryType::ExtraRegular); }

AbColorSwitcher& AbColorSwitcher::Instance() {
  return PerProcess<AbColorSwitcher, Outlives::Statics, Resets::WithWorld>();
}

void AbColorSwitcher::Read() {
  _isEnabled = RemoteInt("color_switch_enabled", 0) == 1;
  _isEnabledHaptic = RemoteInt("haptic_on_error_removed", 0) == 0;
}

ABColorfulContent& ABColorfulContent::Instance() {
  return PerProcess<ABColorfulContent, Outlives::Statics, Resets::WithWorld>();
}

void ABColorfulContent::Read() { _isEnabled = RemoteInt("colorful_content_enabled", 0) == 1; }

SafeAreaGP* SafeAreaGP::Instance() { return &PerProcess<SafeAreaGP, Outlives::Statics, Resets::WithWorld>(); }

void SafeAreaGP::Read() { _isEnabled = RemoteInt("safe_zone_enabled", 1) == 1; }

}  // namespace dotloom
