// Prices, rewards and difficulty classes of pictures in coins, and the coin configurations they come from.
#pragma once

#include <utility>

#include <optional>
#include <string>

#include "game/coloring/image_open_type.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {
class AnalyticsArgs;
class ImageInfo;
}  // namespace dotloom

namespace dotloom::HelperCoins {

// The preference keys of the balance and of the amount still to be credited.
inline const std::string CoinsKey = "coins_key";
inline const std::string CoinsSyncKey = "coins_sync_key";

inline constexpr char SUPER_EASY[] = "super_easy";
inline constexpr char EASY[] = "easy";
inline constexpr char MEDIUM[] = "medium";
inline constexpr char FULLSCREEN[] = "fullscreen";
inline constexpr char HARD[] = "hard";
inline constexpr char IMG3D[] = "3d";
inline constexpr char BOOK[] = "book";

// The configuration the economy runs on: the second variant's while it is on, else the first's. Null when neither
// could be read.
CoinsConfigMap ActiveConfig();

// Element 1 (the reward) or 0 (the price) of the array under `type`, when it is a whole number of at least 0; `def`
// otherwise, and when there is no configuration. Without `config` the active one is asked.
int GetServerConfig(const std::string& type, bool isReward, int def, const CoinsConfigMap& config = nullptr);

// By the picture's height in cells; a picture record may be absent for the reward (the 3D one is meant).
int GetReward(const ImageInfo* info, int height);
int GetPrice(const ImageInfo& info, int height);
// By a difficulty name, for analytics.
int GetRewardByDifficulty(const ImageInfo* info, const std::string& difficulty);
// The least and the most that a finished 2D picture pays, over the difficulty classes.
std::pair<int, int> GetRewardRange();
int GetPriceByDifficulty(const ImageInfo& info, const std::string& difficulty);

// The price less `discount` percent, truncated; computed wide, since both may come from remote values.
int GetDiscountedPrice(int price, int discount);
// One of four classes: there is no "hard" class by height.
std::string GetDifficulty(int height);

// Add "coins_get", "coins_spend" and "coins_volume" to an analytics event while the coin economy is on and the coin
// manager is initialised; nothing otherwise. The open type makes no difference.
AnalyticsArgs& GetCoinsParamOpenContinueQuit(AnalyticsArgs& args, const ImageInfo& info, ImageOpenType imageOpenType,
                                             const std::string& difficulty);
AnalyticsArgs& GetCoinsParamComplete(AnalyticsArgs& args, const ImageInfo& info, const std::string& difficulty);

// A coin configuration of the given version (0 the first variant, 1 the second); an empty, unparsable or invalid text
// is reported as a game-data error and gives the fallback's.
CoinsConfigMap ParseAndValidateConfig(const std::string& config, int configVersion, const std::string& default_);
// Null when the text is no JSON object.
CoinsConfigMap ParseConfigJson(const std::string& json);
// The first rule the configuration breaks, as the object and a message; throws when a required number is missing or
// is no whole number.
bool ValidateConfig(const Json& config, int configVersion, std::optional<std::string>& errorObject,
                    std::optional<std::string>& errorMessage);

}  // namespace dotloom::HelperCoins
