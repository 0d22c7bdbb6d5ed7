// The game's one door to the SDK modules.
#pragma once

#include <optional>
#include <string>

namespace dotloom {

class CorvaLunePluginWrapper {
 public:
  static void SetLevelAttempt(int count) {
    // PENDING: hand the count to the advert module.
  }

  // The SDK's user id; nothing when it has none.
  static std::optional<std::string> GetTUID() {
    // PENDING: ask the SDK.
    return std::nullopt;
  }
};

}  // namespace dotloom
