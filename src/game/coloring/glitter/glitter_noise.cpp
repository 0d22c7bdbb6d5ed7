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

GlitterNoise::GlitterNoise(std::vector<std::shared_ptr<Texture>> textures, std::optional<int> index,
                           bool startFrameRandomization)
    : m_textures(std::move(textures)),
      m_noiseTex1(Name("_NoiseTex", index, "1")),
      m_noiseTex2(Name("_NoiseTex", index, "2")),
      m_noiseLerp(Name("_NoiseLerp", index)),
      m_noisePow(Name("_NoisePow", index)),
      m_noiseMultiplier(Name("_NoiseMultiplier", index)),
      m_noiseScale(Name("_NoiseScale", index)) {
  const int upper = static_cast<int>(m_textures.size()) - kRandomStartMargin;
  if (startFrameRandomization && upper > 0) m_frame = Random::Range(0, upper);
}

std::shared_ptr<Texture> GlitterNoise::CurrentTexture() const {
  if (m_textures.empty()) return nullptr;
  return m_textures[static_cast<size_t>(m_frame) % m_textures.size()];
}

std::shared_ptr<Texture> GlitterNoise::NextTexture() const {
  if (m_textures.empty()) return nullptr;
  const int count = static_cast<int>(m_textures.size());
  return m_textures[static_cast<size_t>(((m_frame + m_frameShift) % count + count) % count)];
}

void GlitterNoise::Update(float deltaTime) {
  m_frameUpdated = false;
  m_time += deltaTime;
  if (AnimationTime <= m_time) {
    m_time = 0;
    const int next = m_frame + m_frameShift;
    if (next == 0 || next == static_cast<int>(m_textures.size()) - 1) m_frameShift = -m_frameShift;
    m_frame = next;
    m_frameUpdated = true;
  }
  UpdateBoundMaterials(false);
}

void GlitterNoise::Bind(const std::shared_ptr<Material>& material) {
  if (!material) return;
  m_boundMaterials.push_back(material);
  Write(*material, true);
}

void GlitterNoise::Unbind(const std::shared_ptr<Material>& material) {
  const auto found = std::ranges::find(m_boundMaterials, material);
  if (found != m_boundMaterials.end()) m_boundMaterials.erase(found);
}

void GlitterNoise::UpdateBoundMaterials(bool forceTextures) {
  for (const std::shared_ptr<Material>& material : m_boundMaterials) Write(*material, forceTextures);
}

void GlitterNoise::Apply(const GlitterLayerSettings& settings) {
  AnimationTime = settings.NoiseAnimationTime;
  Power = settings.NoisePower;
  Multiplier = settings.NoiseMultiplier;
  Scale = settings.NoiseScale;
  UpdateBoundMaterials(true);
}

void GlitterNoise::CopyFrom(const GlitterNoise& other) {
  AnimationTime = other.AnimationTime;
  m_time = other.m_time;
  m_frame = other.m_frame;
  m_frameShift = other.m_frameShift;
  Power = other.Power;
  Multiplier = other.Multiplier;
  Scale = other.Scale;
}

void GlitterNoise::Write(Material& material, bool forceTextures) const {
  if (m_frameUpdated || forceTextures) {
    material.SetTexture(m_noiseTex1, CurrentTexture());
    material.SetTexture(m_noiseTex2, NextTexture());
  }
  material.SetFloat(m_noiseLerp, Lerp());
  material.SetFloat(m_noisePow, Power);
  material.SetFloat(m_noiseMultiplier, Multiplier);
  material.SetFloat(m_noiseScale, Scale);
}

}  // namespace dotloom
