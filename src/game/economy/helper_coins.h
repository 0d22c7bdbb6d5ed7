// Prices, rewards and the coin configurations.
#pragma once

#include <string>

#include "game/sdk/ab_switches.h"

namespace dotloom::HelperCoins {

// A coin configuration of the given version; an empty, unparsable or invalid text gives the fallback's.
CoinsConfigMap ParseAndValidateConfig(const std::string& text, int version, const std::string& fallback);

}  // namespace dotloom::HelperCoins
