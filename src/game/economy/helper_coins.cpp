#include "game/economy/helper_coins.h"

#include <nlohmann/json.hpp>

namespace dotloom::HelperCoins {

CoinsConfigMap ParseAndValidateConfig(const std::string& text, int version, const std::string& fallback) {
  // PENDING: validate the members of the version and report an invalid text as a game-data error.
  std::optional<Json> parsed = TryParseJson(text);
  if (!parsed || !parsed->is_object()) parsed = ParseJson(fallback);
  return std::make_shared<const Json>(std::move(*parsed));
}

}  // namespace dotloom::HelperCoins
