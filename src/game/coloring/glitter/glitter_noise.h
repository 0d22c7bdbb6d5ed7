// A short run of noise textures played back and forth and cross-faded into the materials it drives.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/coloring/glitter/glitter_layer_settings.h"

namespace dotloom {

class Material;
class Texture;

class GlitterNoise {
 public:
  // With an index n the properties are "_NoiseTex{n}1" and so on; without, "_NoiseTex1".
  GlitterNoise(std::vector<std::shared_ptr<Texture>> frames, std::optional<int> index = std::nullopt,
               bool startFrameRandomization = false);

  float AnimationTime = 1;  // Seconds a frame.
  float Power = 0, Multiplier = 0, Scale = 0;

  bool FrameUpdated() const { return m_frameUpdated; }
  int Frame() const { return frame; }
  std::shared_ptr<Texture> CurrentTexture() const;
  std::shared_ptr<Texture> NextTexture() const;
  float Lerp() const { return time / AnimationTime; }

  void Update(float deltaTime);
  void Bind(const std::shared_ptr<Material>& material);
  void Unbind(const std::shared_ptr<Material>& material);
  void UpdateBoundMaterials(bool forceTextures);
  void Apply(const GlitterLayerSettings& settings);
  void CopyFrom(const GlitterNoise& other);

 private:
  void Write(Material& material, bool forceTextures) const;

  std::vector<std::shared_ptr<Texture>> textures;
  std::vector<std::shared_ptr<Material>> boundMaterials;
  std::string noiseTex1, noiseTex2, noiseLerp, noisePow, noiseMultiplier, noiseScale;
  float time = 0;
  int frame = 0;
  int frameShift = 1;
  bool m_frameUpdated = false;
};

}  // namespace dotloom
