// The coin figures that picture cells show: the reward for colouring a picture and the price of unlocking it.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace dotloom {

class UICoinsElements : public Component {
 public:
  void SetReward(const std::string& text) {
    // PENDING: show the reward beside a coin.
  }
};

class CoinsPrice : public Component {
 public:
  void SetPrice(int price) {
    // PENDING: show the price on a coin pill.
  }
};

}  // namespace dotloom
