// What a booster request asks the unlocking window to offer. Only the first five are used.
#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace dotloom {

enum class UnlockingWindowMode : int32_t {
  Lasso = 0,
  Bomb = 1,
  LassoAuto = 2,
  BombAuto = 3,
  CellFinder = 4,
  Coins = 5,
  CoinsNoWiFi = 6,
  CoinsNotEnought = 7
};
DOTLOOM_ENUM_NAMES(UnlockingWindowMode, Lasso, Bomb, LassoAuto, BombAuto, CellFinder, Coins, CoinsNoWiFi,
                   CoinsNotEnought)

}  // namespace dotloom
