// The values that shape glitter, one preset for each place it is shown, and the blend of two of them.
#pragma once

#include <cstdint>

#include "game/coloring/glitter_layer_type.h"

namespace dotloom {

struct GlitterLayerSettings {
  int32_t SparksCount = 0;  // A second.
  float SparksSizeMin = 0, SparksSizeMax = 0;
  float SparksLifetimeMin = 0, SparksLifetimeMax = 0;  // Seconds.
  float SparksAnimationPercentage = 0;                 // Share of its life at which a spark is largest.
  float NoiseScale = 0, NoisePower = 0, NoiseMultiplier = 0;
  float NoiseAnimationTime = 0;  // Seconds a noise frame.

  // The preset of the type; all zeros for a type that has none.
  static GlitterLayerSettings GetParams(GlitterLayerType type);
  static GlitterLayerSettings Preview() { return GetParams(GlitterLayerType::Preview); }
  static GlitterLayerSettings Palette() { return GetParams(GlitterLayerType::Palette); }
  static GlitterLayerSettings UnlockImagePopup() { return GetParams(GlitterLayerType::UnlockImagePopup); }
  static GlitterLayerSettings WinScreenResultPreviewSuperEasy() {
    return GetParams(GlitterLayerType::WinScreenResultPreviewSuperEasy);
  }
  static GlitterLayerSettings WinScreenResultPreviewEasy() {
    return GetParams(GlitterLayerType::WinScreenResultPreviewEasy);
  }
  static GlitterLayerSettings WinScreenResultPreviewMedium() {
    return GetParams(GlitterLayerType::WinScreenResultPreviewMedium);
  }
  static GlitterLayerSettings WinScreenResultPreviewFullscreen() {
    return GetParams(GlitterLayerType::WinScreenResultPreviewFullscreen);
  }
  // With the spark and noise values the presets share.
  static GlitterLayerSettings Make(int32_t count, float sizeMin, float sizeMax, float noiseScale, float noisePower,
                                   float noiseMultiplier);

  GlitterLayerSettings Copy() const { return *this; }
  // t is clamped to 0..1; the count is truncated toward zero.
  static GlitterLayerSettings Lerp(const GlitterLayerSettings& a, const GlitterLayerSettings& b, float t);

  bool operator==(const GlitterLayerSettings&) const = default;
};

}  // namespace dotloom
