/*
 * Steps a frame index back and forth through a list of textures and writes the current frame, its
 * neighbour and the blend between them to the bound materials. Update moves the clock; Bind, Apply
 * and Update all end in Write, which sends textures only on a frame change or when forced.
 * CopyFrom alters the state alone, and the materials learn of it at a later write.
 */
#include "game/coloring/glitter/glitter_noise.h"

#include <algorithm>

#include "base/random.h"
#include "engine/render/material.h"

namespace dotloom {

namespace {

// Randomised starts keep clear of the last two frames.
constexpr int kRandomStartMargin = 2;

std::string Name(const char* stem, const std::optional<int>& index, const char* suffix = "") {
  return std::string(stem) + (index ? std::to_string(*index) : "") + suffix;
}

}  // namespace

GlitterNoise::GlitterNoise(std::vector<std::shared_ptr<Texture>> frames, std::optional<int> index,
                           bool startFrameRandomization)
    : textures(std::move(frames)),
      noiseTex1(Name("_NoiseTex", index, "1")),
      noiseTex2(Name("_NoiseTex", index, "2")),
      noiseLerp(Name("_NoiseLerp", index)),
      noisePow(Name("_NoisePow", index)),
      noiseMultiplier(Name("_NoiseMultiplier", index)),
      noiseScale(Name("_NoiseScale", index)) {
  // Signed, so a list shorter than the margin gives a negative bound and the start stays at frame
  // 0 instead of wrapping to a huge value.
  const int upper = static_cast<int>(textures.size()) - kRandomStartMargin;
  if (startFrameRandomization && upper > 0) frame = Random::Range(0, upper);
}

std::shared_ptr<Texture> GlitterNoise::CurrentTexture() const {
  if (textures.empty()) return nullptr;
  return textures[static_cast<size_t>(frame) % textures.size()];
}

std::shared_ptr<Texture> GlitterNoise::NextTexture() const {
  if (textures.empty()) return nullptr;
  const int count = static_cast<int>(textures.size());
  // The remainder keeps the sign in C++: with four frames, -1 % 4 is -1, and adding the count
  // makes it 3.
  return textures[static_cast<size_t>(((frame + frameShift) % count + count) % count)];
}

void GlitterNoise::Update(float deltaTime) {
  m_frameUpdated = false;
  time += deltaTime;
  if (AnimationTime <= time) {
    // Any overshoot is dropped, so a long delta still advances a single frame and the blend
    // restarts at 0.
    time = 0;
    const int next = frame + frameShift;
    // The direction flips on arrival, so NextTexture already looks the right way: four frames run
    // 0, 1, 2, 3, 2, 1, 0.
    if (next == 0 || next == static_cast<int>(textures.size()) - 1) frameShift = -frameShift;
    frame = next;
    m_frameUpdated = true;
  }
  UpdateBoundMaterials(false);
}

void GlitterNoise::Bind(const std::shared_ptr<Material>& material) {
  if (!material) return;
  // Repeats are not merged: a material bound twice is written twice and needs two Unbind calls.
  boundMaterials.push_back(material);
  Write(*material, true);
}

void GlitterNoise::Unbind(const std::shared_ptr<Material>& material) {
  const auto found = std::ranges::find(boundMaterials, material);
  if (found != boundMaterials.end()) boundMaterials.erase(found);
}

void GlitterNoise::UpdateBoundMaterials(bool forceTextures) {
  for (const std::shared_ptr<Material>& material : boundMaterials) Write(*material, forceTextures);
}

void GlitterNoise::Apply(const GlitterLayerSettings& settings) {
  AnimationTime = settings.NoiseAnimationTime;
  Power = settings.NoisePower;
  Multiplier = settings.NoiseMultiplier;
  Scale = settings.NoiseScale;
  UpdateBoundMaterials(true);
}

// Textures, property names and bound materials stay this object's own; the copied index means the
// same picture only if both hold the same frames.
void GlitterNoise::CopyFrom(const GlitterNoise& other) {
  AnimationTime = other.AnimationTime;
  time = other.time;
  frame = other.frame;
  frameShift = other.frameShift;
  Power = other.Power;
  Multiplier = other.Multiplier;
  Scale = other.Scale;
}

void GlitterNoise::Write(Material& material, bool forceTextures) const {
  if (m_frameUpdated || forceTextures) {
    material.SetTexture(noiseTex1, CurrentTexture());
    material.SetTexture(noiseTex2, NextTexture());
  }
  material.SetFloat(noiseLerp, Lerp());
  material.SetFloat(noisePow, Power);
  material.SetFloat(noiseMultiplier, Multiplier);
  material.SetFloat(noiseScale, Scale);
}

}  // namespace dotloom
