// A function of time given by keys, for animations and for settings such as "speed by position".
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/fields.h"
#include "engine/tween/ease.h"

namespace dotloom {

struct CurveKey {
  float time = 0;
  float value = 0;
  float inSlope = 0;
  float outSlope = 0;
  std::optional<Ease> ease = {};  // The way from the key before to this one, in place of the slopes.
};

// Passes through its keys with their slopes, and stays level before the first and after the last.
class Curve {
 public:
  Curve() = default;  // Zero everywhere.
  explicit Curve(std::span<const CurveKey> keys);

  static Curve Linear(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
  static Curve EaseInOut(float startTime = 0, float startValue = 0, float endTime = 1, float endValue = 1);
  // The name of an ease, which runs from (0, 0) to (1, 1), or keys between semicolons. A key is "time value" (level
  // there), "time value slope", "time value inSlope outSlope" or "time value Ease".
  static std::optional<Curve> Parse(std::string_view text);

  // Replaces a key at the same time.
  void AddKey(const CurveKey& key);
  const std::vector<CurveKey>& Keys() const { return m_keys; }
  float EndTime() const { return m_keys.empty() ? 0 : m_keys.back().time; }

  float Evaluate(float time) const;

 private:
  std::vector<CurveKey> m_keys;  // By time.
};
DOTLOOM_FIELD_TYPE(Curve)

}  // namespace dotloom
