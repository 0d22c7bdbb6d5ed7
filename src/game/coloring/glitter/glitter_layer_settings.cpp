/*
 * Picks a glitter preset by type and blends two sets of values. GetParams chooses the numbers that
 * differ by type and passes them through Make, which adds the lifetimes, peak and frame time the
 * presets share; Lerp mixes two sets field by field. Results are copies, so changing one leaves
 * the presets as they were.
 */
#include "game/coloring/glitter/glitter_layer_settings.h"

#include <algorithm>
#include <cmath>

namespace dotloom {

namespace {

constexpr float kLifetimeMin = 0.9f, kLifetimeMax = 1.0f, kAnimationPercentage = 0.65f, kNoiseFrameTime = 0.2f;

// With equal ends the result is exactly a, so the values the presets share pass through a blend
// unchanged.
float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

GlitterLayerSettings GlitterLayerSettings::Make(int32_t count, float sizeMin, float sizeMax, float noiseScale,
                                                float noisePower, float noiseMultiplier) {
  // Filled by position: this order must match the field declarations, and a swapped pair of floats
  // would still compile.
  return {count,      sizeMin,    sizeMax,         kLifetimeMin,   kLifetimeMax, kAnimationPercentage,
          noiseScale, noisePower, noiseMultiplier, kNoiseFrameTime};
}

GlitterLayerSettings GlitterLayerSettings::GetParams(GlitterLayerType type) {
  switch (type) {
    case GlitterLayerType::Preview: return Make(80, 0.126f, 0.212f, 1.35f, 1.3f, 1.0f);
    case GlitterLayerType::Palette: return Make(35, 0.28f, 0.32f, 0.4f, 1.3f, 1.2f);
    case GlitterLayerType::UnlockImagePopup: return Make(100, 0.09f, 0.11f, 3.0f, 1.4f, 1.15f);
    case GlitterLayerType::WinScreenResultPreviewSuperEasy:
    case GlitterLayerType::WinScreenResultPreviewEasy: return Make(300, 0.065f, 0.095f, 3.0f, 2.0f, 1.4f);
    case GlitterLayerType::WinScreenResultPreviewMedium: return Make(300, 0.065f, 0.095f, 2.5f, 1.6f, 1.2f);
    case GlitterLayerType::WinScreenResultPreviewFullscreen: return Make(300, 0.065f, 0.095f, 2.7f, 1.7f, 1.2f);
    default: return {};
  }
}

GlitterLayerSettings GlitterLayerSettings::Lerp(const GlitterLayerSettings& a, const GlitterLayerSettings& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Starts at the defaults, so a field added to the struct but not mixed below would come out as
  // zero.
  GlitterLayerSettings result;
  // Preview to Palette at t = 0.5 gives 80 + 0.5 * -45 = 57.5, stored as 57.
  result.SparksCount = static_cast<int32_t>(
      std::trunc(static_cast<float>(a.SparksCount) + t * static_cast<float>(b.SparksCount - a.SparksCount)));
  result.SparksSizeMin = Mix(a.SparksSizeMin, b.SparksSizeMin, t);
  result.SparksSizeMax = Mix(a.SparksSizeMax, b.SparksSizeMax, t);
  result.SparksLifetimeMin = Mix(a.SparksLifetimeMin, b.SparksLifetimeMin, t);
  result.SparksLifetimeMax = Mix(a.SparksLifetimeMax, b.SparksLifetimeMax, t);
  result.SparksAnimationPercentage = Mix(a.SparksAnimationPercentage, b.SparksAnimationPercentage, t);
  result.NoiseScale = Mix(a.NoiseScale, b.NoiseScale, t);
  result.NoisePower = Mix(a.NoisePower, b.NoisePower, t);
  result.NoiseMultiplier = Mix(a.NoiseMultiplier, b.NoiseMultiplier, t);
  result.NoiseAnimationTime = Mix(a.NoiseAnimationTime, b.NoiseAnimationTime, t);
  return result;
}

}  // namespace dotloom
