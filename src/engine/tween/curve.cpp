/*
 * Keeps keys sorted by time, no two at the same time, and interpolates between the two that
 * surround the time asked for. AddKey and Parse both uphold that order, which the binary searches
 * and the division by the span between keys rely on.
 */
#include "engine/tween/curve.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "base/math.h"

namespace dotloom {
namespace {

// The whole word must be a finite number: "1.5x" stops early, and "inf" is read but refused.
std::optional<float> ParseNumber(std::string_view word) {
  float number = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] =
      std::from_chars(word.data(), end, number);  // NOLINT(bugprone-suspicious-stringview-data-usage)
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::optional<CurveKey> ParseKey(const std::string& text) {
  std::vector<float> numbers;
  std::optional<Ease> ease;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // An ease must be the last word.
    if (ease) return std::nullopt;
    if (const auto number = ParseNumber(word)) {
      numbers.push_back(*number);
    } else if (ease = ParseEnum<Ease>(word); !ease) {
      return std::nullopt;
    }
  }
  if (numbers.size() < 2 || numbers.size() > (ease ? 2 : 4)) return std::nullopt;
  if (numbers.size() == 2) return CurveKey{.time = numbers[0], .value = numbers[1], .ease = ease};
  // With three numbers, back() is the third again, so "0 1 2" has a slope of 2 on both sides.
  return CurveKey{numbers[0], numbers[1], numbers[2], numbers.back()};
}

float Interpolate(const CurveKey& from, const CurveKey& to, float time) {
  const float span = to.time - from.time;
  const float t = (time - from.time) / span;
  if (to.ease) return LerpUnclamped(from.value, to.value, Evaluate(*to.ease, t));
  // The cubic with the given values and slopes at both ends.
  const float rest = 1 - t;
  // The slope term vanishes at both ends. With equal values, a span of 2, an outSlope of 3 and an
  // inSlope of 0, it adds 2 * 0.25 * 1.5 = 0.75 halfway.
  return LerpUnclamped(from.value, to.value, t * t * (3 - 2 * t)) +
         span * t * rest * (from.outSlope * rest - to.inSlope * t);
}

}  // namespace

Curve::Curve(std::span<const CurveKey> keys) {
  for (const CurveKey& key : keys) AddKey(key);
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  // The ease belongs to the later key, since Interpolate reads it from the key it runs towards.
  return Curve({{{startTime, startValue}, {.time = endTime, .value = endValue, .ease = Ease::Linear}}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  return Curve({{{startTime, startValue}, {endTime, endValue}}});
}

std::optional<Curve> Curve::Parse(std::string_view text) {
  if (const auto ease = ParseEnum<Ease>(text)) return Curve({{{0, 0}, {.time = 1, .value = 1, .ease = ease}}});
  Curve curve;
  std::istringstream parts{std::string(text)};
  for (std::string part; std::getline(parts, part, ';');) {
    const auto key = ParseKey(part);
    // An empty part between two semicolons fails too, as it holds no numbers; one semicolon at the
    // very end adds no part.
    if (!key || (!curve.m_keys.empty() && key->time <= curve.EndTime())) return std::nullopt;
    curve.m_keys.push_back(*key);
  }
  if (curve.m_keys.empty()) return std::nullopt;
  return curve;
}

void Curve::AddKey(const CurveKey& key) {
  const auto place = std::ranges::lower_bound(m_keys, key.time, {}, &CurveKey::time);
  if (place != m_keys.end() && place->time == key.time) {
    *place = key;
  } else {
    m_keys.insert(place, key);
  }
}

float Curve::Evaluate(float time) const {
  if (m_keys.empty()) return 0;
  // The first key after the time, so a time right on a key starts the next stretch at t = 0.
  const auto next = std::ranges::upper_bound(m_keys, time, {}, &CurveKey::time);
  if (next == m_keys.begin()) return next->value;
  if (next == m_keys.end()) return m_keys.back().value;
  return Interpolate(*std::prev(next), *next, time);
}

Curve FieldTraits<Curve>::Parse(const FieldValue& value) {
  if (const auto curve = Curve::Parse(value.Text())) return *curve;
  value.Fail("'" + value.Text() + "' is neither an ease nor keys in order of time");
}

}  // namespace dotloom
