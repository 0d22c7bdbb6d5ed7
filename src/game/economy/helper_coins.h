// Prices, rewards and the coin configurations.
#pragma once

#include <string>

#include "game/coloring/image_open_type.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {
class AnalyticsArgs;
class ImageInfo;
}  // namespace dotloom

namespace dotloom::HelperCoins {

// Add "coins_get", "coins_spend" and "coins_volume" to an analytics event while a coin test is on and the coin
// manager is ready; nothing otherwise.
inline AnalyticsArgs& GetCoinsParamOpenContinueQuit(AnalyticsArgs& parameters, const ImageInfo& picture,
                                                    ImageOpenType openType, const std::string& difficulty) {
  // PENDING: the picture's reward, price and the balance.
  return parameters;
}
inline AnalyticsArgs& GetCoinsParamComplete(AnalyticsArgs& parameters, const ImageInfo& picture,
                                            const std::string& difficulty) {
  // PENDING: the picture's reward, price and the balance.
  return parameters;
}

// A coin configuration of the given version; an empty, unparsable or invalid text gives the fallback's.
CoinsConfigMap ParseAndValidateConfig(const std::string& text, int version, const std::string& fallback);

}  // namespace dotloom::HelperCoins
