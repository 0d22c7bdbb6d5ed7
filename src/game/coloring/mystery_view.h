// The cover over a mystery picture until it is coloured.
#pragma once

#include <optional>
#include <utility>

#include "engine/scene/node.h"

namespace dotloom {

class MysteryView : public Component {
 public:
  virtual void Init(int height) {
    // PENDING: size the cover for a picture of that height and show it.
  }
  virtual void Hide() { SetActive(false); }
  // The zoom percentages between which the cover of a picture of that height fades, when it has a configuration.
  std::optional<std::pair<float, float>> FadePercents(int height) const {
    // PENDING: the mystery configuration for the picture's difficulty.
    return std::nullopt;
  }
  void SetAlpha(float alpha) {
    // PENDING: fade the cover.
  }
  bool IsShown() const { return IsActiveAndEnabled(); }
};

}  // namespace dotloom
