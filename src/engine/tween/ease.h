// The shapes that an animation's progress can take.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
};
DOTLOOM_ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
                   InBack, OutBack, InOutBack)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Exactly 0 up to t = 0 and exactly 1 from t = 1. In between, the Back shapes leave that range.
float Evaluate(Ease ease, float t);

}  // namespace dotloom
