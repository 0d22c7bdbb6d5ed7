/*
 * Turns a picture's height or difficulty name into a price and a reward, taking the numbers from
 * the coin configuration and falling back to built-in ones. The lookups by height and by name end
 * in GetServerConfig, which reads one entry and replaces anything unusable with the caller's
 * default. The same function serves ValidateConfig, where a default of -1 exposes bad entries.
 * ParseAndValidateConfig is the entrance for raw configuration text: it reports what is wrong and
 * answers with the parsed default text instead.
 */
#include "game/economy/helper_coins.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "base/format.h"
#include "base/json.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/core/storage/game_data_error.h"
#include "game/economy/coins_manager.h"
#include "game/services/analytics_args.h"
#include "game/services/analytics_manager.h"

namespace dotloom::HelperCoins {
namespace {

constexpr int kPercent = 100;
constexpr char kErrorObject[] = "coins_config";
constexpr char kPrefix[] = "coins_config->";

// Upper bounds, in cells, of the first three classes; taller pictures are "fullscreen".
constexpr int kSuperEasyMaxHeight = 25;
constexpr int kEasyMaxHeight = 54;
constexpr int kMediumMaxHeight = 90;

// One difficulty class: its analytics name, its configuration key and the built-in price and reward.
struct CoinClass {
  const char* name;
  const char* key;
  int price;
  int reward;
};
constexpr CoinClass kSuperEasy{"super-easy", SUPER_EASY, 300, 200};
constexpr CoinClass kEasy{"easy", EASY, 500, 300};
constexpr CoinClass kMedium{"medium", MEDIUM, 700, 400};
constexpr CoinClass kFullscreen{"fullscreen", FULLSCREEN, 2200, 1100};
constexpr CoinClass k3d{"3d", IMG3D, 1000, 500};
constexpr int kBookPrice = 3500;
// The reward of a difficulty name that is none of the classes.
constexpr int kUnknownDifficultyReward = 100;

// The bounds are inclusive: 25 is super-easy, 26 easy, 90 medium and 91 fullscreen. A height of 0
// or less counts as super-easy.
const CoinClass& ClassOfHeight(int height) {
  if (height <= kSuperEasyMaxHeight) return kSuperEasy;
  if (height <= kEasyMaxHeight) return kEasy;
  if (height <= kMediumMaxHeight) return kMedium;
  return kFullscreen;
}

// HARD is a second name for the fullscreen class. Other unknown names give null, and the callers
// choose different fallbacks for it.
const CoinClass* ClassOfName(const std::string& difficulty) {
  for (const CoinClass* coinClass : {&kSuperEasy, &kEasy, &kMedium, &kFullscreen}) {
    if (difficulty == coinClass->name) return coinClass;
  }
  return difficulty == HARD ? &kFullscreen : nullptr;
}

bool IsBook(const ImageInfo& info) { return info.ImageType() == ImageType::Book; }

void ReportError(GDE_ErrorType kind, const std::string& object, const std::string& description) {
  AnalyticsManager::Instance().GameDataError(GDE_Type::GameConfig, GDE_Mode::Coins, kind, object, description, true);
}

// A number the configuration must hold: a missing one or one of another type throws.
int64_t RequireInteger(const Json& config, const char* key) {
  const Json* member = FindMember(config, key);
  // A fractional type is refused even when its value is whole, so 25.0 throws just as "25" does.
  if (!member || !member->is_number_integer()) {
    throw JsonError(std::string("The member \"") + key + "\" is missing or is no whole number");
  }
  return member->get<int64_t>();
}

// Fills both outputs and returns false, so that a failed check is a single return statement.
bool Fail(std::optional<std::string>& errorObject, std::optional<std::string>& errorMessage, std::string object,
          std::string message) {
  errorObject = std::move(object);
  errorMessage = std::move(message);
  return false;
}

}  // namespace

CoinsConfigMap ActiveConfig() {
  if (AbCoins2::Instance().IsOn()) return AbCoins2::Instance().CoinsConfig();
  return AbCoins::GetConfigParam();
}

// An entry is an array of price and reward: for [500, 300], `isReward` picks 300. With [500] alone
// the price is read but the reward gives `def`, as do a missing entry, a fraction and a negative
// number. Zero is valid. An empty `config` means the active one.
int GetServerConfig(const std::string& type, bool isReward, int def, const CoinsConfigMap& config) {
  const CoinsConfigMap source = config ? config : ActiveConfig();
  if (!source) return def;
  const Json* entry = FindMember(*source, type);
  if (!entry || !entry->is_array()) return def;
  const size_t index = isReward ? 1 : 0;
  if (entry->size() <= index) return def;
  const std::optional<int> value = JsonAs<int>((*entry)[index]);
  if (!value || !(*entry)[index].is_number_integer()) return def;
  return *value >= 0 ? *value : def;
}

// A null picture is priced as 3D, and for 3D the height plays no part. Books have no reward of
// their own and go by height.
int GetReward(const ImageInfo* info, int height) {
  const CoinClass& coinClass = !info || info->Is3D ? k3d : ClassOfHeight(height);
  return GetServerConfig(coinClass.key, true, coinClass.reward);
}

std::pair<int, int> GetRewardRange() {
  // The extreme starting values let the first class set both ends. With the built-in numbers the
  // result is 200 to 1100; the 3D reward is not counted.
  std::pair<int, int> range{std::numeric_limits<int>::max(), 0};
  for (const CoinClass* coinClass : {&kSuperEasy, &kEasy, &kMedium, &kFullscreen}) {
    const int reward = GetServerConfig(coinClass->key, true, coinClass->reward);
    range = {std::min(range.first, reward), std::max(range.second, reward)};
  }
  return range;
}

int GetPrice(const ImageInfo& info, int height) {
  // Tested before Is3D, so a book that is also 3D costs the book price.
  if (IsBook(info)) return GetServerConfig(BOOK, false, kBookPrice);
  const CoinClass& coinClass = info.Is3D ? k3d : ClassOfHeight(height);
  return GetServerConfig(coinClass.key, false, coinClass.price);
}

int GetRewardByDifficulty(const ImageInfo* info, const std::string& difficulty) {
  if (!info || info->Is3D) return GetServerConfig(k3d.key, true, k3d.reward);
  const CoinClass* coinClass = ClassOfName(difficulty);
  // An unknown name earns a fixed 100, which the configuration cannot change.
  return coinClass ? GetServerConfig(coinClass->key, true, coinClass->reward) : kUnknownDifficultyReward;
}

int GetPriceByDifficulty(const ImageInfo& info, const std::string& difficulty) {
  if (IsBook(info)) return GetServerConfig(BOOK, false, kBookPrice);
  if (info.Is3D) return GetServerConfig(k3d.key, false, k3d.price);
  const CoinClass* coinClass = ClassOfName(difficulty);
  // For a price, an unknown name counts as the dearest built-in class, 2200 unless configured
  // otherwise.
  if (!coinClass) coinClass = &kFullscreen;
  return GetServerConfig(coinClass->key, false, coinClass->price);
}

int GetDiscountedPrice(int price, int discount) {
  // The product is formed in 64 bits so that a large price cannot overflow before the division.
  // The fraction is dropped: 15 percent off 333 is 85 * 333 / 100 = 283.
  return static_cast<int>((int64_t{kPercent} - discount) * price / kPercent);
}

std::string GetDifficulty(int height) { return ClassOfHeight(height).name; }

// Adds the coin figures to `args` and returns the same object for chaining. A medium picture that
// is not free, new and shown with a 20 percent discount gives a spend of 700 * 80 / 100 = 560 and
// a get of 400, or 800 once doubled, with the built-in numbers.
AnalyticsArgs& GetCoinsParamComplete(AnalyticsArgs& args, const ImageInfo& info, const std::string& difficulty) {
  CoinsManager& manager = CoinsManager::Instance();
  // Leaves `args` untouched when coins are off. The IsInit test also protects GetCoins below,
  // which throws before Initialization.
  if (!(AbCoins::IsCoins() || AbCoins2::Instance().IsOn()) || !manager.IsInit()) return args;
  int64_t spend = info.GetOwnAccessStatus() != AccessStatus::Free ? GetPriceByDifficulty(info, difficulty) : 0;
  if (AbCoins2::Instance().DiscountShown() && ImageInfoHelper::IsNewImage(info)) {
    spend = GetDiscountedPrice(static_cast<int>(spend), AbCoins2::Instance().Discount());
  }
  int64_t get = GetRewardByDifficulty(&info, difficulty);
  if (manager.IsCoinsDoubleRewarded(info)) get *= 2;
  return args.Set("coins_get", get).Set("coins_spend", spend).Set("coins_volume", manager.GetCoins().Value());
}

AnalyticsArgs& GetCoinsParamOpenContinueQuit(AnalyticsArgs& args, const ImageInfo& info, ImageOpenType,
                                             const std::string& difficulty) {
  return GetCoinsParamComplete(args, info, difficulty);
}

CoinsConfigMap ParseConfigJson(const std::string& json) {
  std::optional<Json> parsed = TryParseJson(json);
  // Broken text and valid JSON that is no object both give null; ParseAndValidateConfig tells them
  // apart by parsing again.
  if (!parsed || !parsed->is_object()) return nullptr;
  return std::make_shared<const Json>(std::move(*parsed));
}

bool ValidateConfig(const Json& config, int configVersion, std::optional<std::string>& errorObject,
                    std::optional<std::string>& errorMessage) {
  errorObject.reset();
  errorMessage.reset();
  // GetServerConfig takes a shared pointer, and an empty one would make it read the active
  // configuration instead of the one under test.
  const auto shared = std::make_shared<const Json>(config);
  // Version 0 must hold "is_online", later versions "discount". The checks after this apply to
  // both, and the first failure ends the validation.
  if (configVersion == 0) {
    const int64_t isOnline = RequireInteger(config, "is_online");
    if (isOnline != 0 && isOnline != 1) {
      return Fail(errorObject, errorMessage, "coins_config->is_online",
                  Format("Must be 0 or 1. Actual value: {0}", isOnline));
    }
  } else if (configVersion >= 1) {
    const int64_t discount = RequireInteger(config, "discount");
    if (discount < 0 || discount > kPercent) {
      return Fail(errorObject, errorMessage, std::string(kPrefix) + "discount",
                  Format("Must be >= 0 and <= 100. Actual value:{0}", discount));
    }
  }
  const int64_t balance = RequireInteger(config, "balance");
  if (balance < 0) {
    return Fail(errorObject, errorMessage, "coins_config->balance", Format("Must be >= 0. Actual value:{0}", balance));
  }
  // The default of -1 can come only from a missing or unusable entry, since valid numbers are
  // never negative. An entry of -5 therefore also reads as -1 here.
  const int book = GetServerConfig(BOOK, false, -1, shared);
  if (book < 0) {
    return Fail(errorObject, errorMessage, "coins_config->book", Format("Must be >= 0. Actual value: {0}", book));
  }
  // SUPER_EASY is not required: a configuration without it passes, and lookups then use the
  // built-in 300 and 200.
  for (const char* key : {IMG3D, EASY, MEDIUM, FULLSCREEN}) {
    const int price = GetServerConfig(key, false, -1, shared);
    const int reward = GetServerConfig(key, true, -1, shared);
    if (price < 0 || reward < 0) {
      // When both numbers fail, the reward is the one reported.
      const bool rewardFailed = reward < 0;
      return Fail(errorObject, errorMessage, std::string(kPrefix) + key,
                  Format("Must be >= 0. Actual value: {0} (isReward={1})", rewardFailed ? reward : price,
                         rewardFailed ? "True" : "False"));
    }
  }
  return true;
}

// Returns the parsed configuration, or the parsed `default_` after reporting one error. The
// default is not validated, and the result is null if it is no JSON object.
CoinsConfigMap ParseAndValidateConfig(const std::string& config, int configVersion, const std::string& default_) {
  const auto fallback = [&] { return ParseConfigJson(default_); };
  if (config.empty()) {
    ReportError(GDE_ErrorType::no_data, kErrorObject, "Config json is empty. Default value will be used");
    return fallback();
  }
  // RequireInteger's exceptions end up in the handler below, so a missing "balance" is reported as
  // parse_error, while a balance of -1 is invalid_value.
  try {
    CoinsConfigMap parsed = ParseConfigJson(config);
    if (!parsed) {
      // Text that is no JSON at all is a parse error, as a reader that throws would report it.
      if (!TryParseJson(config)) throw JsonError("The text is no JSON");
      // Reached by valid JSON of another kind, such as [1] or null.
      ReportError(GDE_ErrorType::no_data, kErrorObject, "Config is null after parsing. Default value will be used");
      return fallback();
    }
    std::optional<std::string> errorObject;
    std::optional<std::string> errorMessage;
    if (!ValidateConfig(*parsed, configVersion, errorObject, errorMessage)) {
      ReportError(GDE_ErrorType::invalid_value, errorObject.value_or(kErrorObject), errorMessage.value_or(""));
      return fallback();
    }
    return parsed;
  } catch (const std::exception& error) {
    ReportError(GDE_ErrorType::parse_error, kErrorObject,
                Format("Coins config parsing error, default value will be used. Exception: {0}", error.what()));
    return fallback();
  }
}

}  // namespace dotloom::HelperCoins
