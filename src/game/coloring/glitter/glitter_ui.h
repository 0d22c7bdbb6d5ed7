// The shared glitter of previews, palette buttons and popups: a few layers, each a camera that renders small sparks
// into a texture and a noise that drifts, handed out in turn to the materials that sparkle.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"
#include "game/coloring/glitter/glitter_layer_settings.h"
#include "game/coloring/glitter/glitter_noise.h"

namespace dotloom {

class Camera;
class Graphic;
class Material;
class ParticleEmitter;
class RenderTexture;
class Texture;

// The noise frames every glitter plays: made once, the same on every run.
const std::vector<std::shared_ptr<Texture>>& GlitterNoiseFrames();
// Gives an emitter its spark picture: a small four-pointed star, turned at random.
void DressSparks(ParticleEmitter& emitter);
// Sets an emitter to the spark count, sizes, lifetimes and swell of the settings.
void ApplySparks(ParticleEmitter& emitter, const GlitterLayerSettings& settings);

// One camera, spark emitter and noise, rendering into one texture.
class GlitterLayerUi final : public Component {
 public:
  static constexpr std::string_view GlitterOnKeyword = "GLITTER_ON";
  static constexpr std::string_view SparksTex = "_SparksTex";

  GlitterLayerType Type() const { return m_type; }
  GlitterNoise* Noise() const { return m_noise.get(); }
  // A render texture of (height * aspect) by height pixels.
  void Init(GlitterLayerType type, int height, float aspect);
  void SetupLayer(int renderLayer);
  void Apply(const GlitterLayerSettings& settings);
  void Bind(const std::shared_ptr<Material>& material);
  void Unbind(const std::shared_ptr<Material>& material);
  bool HasBindings() const { return !_bindings.empty(); }
  bool IsBound(const std::shared_ptr<Material>& material) const;
  std::shared_ptr<RenderTexture> RenderTexture() const;
  // The emitter, in the terms of the settings. Setting one end of a range keeps the other.
  int SparksCount() const;
  void SetSparksCount(int count);
  void SetSparksSize(float min, float max);
  void SetSparksMinSize(float size);
  void SetSparksMaxSize(float size);
  void SetSparksLifetime(float min, float max);
  void SetSparksMinLifetime(float seconds);
  void SetSparksMaxLifetime(float seconds);
  void SetAnimationPercentage(float peak);

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  Rect ShownArea() const;  // Where the bound materials were drawn; empty when nowhere.

  Handle<Camera> camera;
  Handle<ParticleEmitter> particles;
  std::vector<std::shared_ptr<Material>> _bindings;
  GlitterLayerType m_type = GlitterLayerType::Preview;
  std::unique_ptr<GlitterNoise> m_noise;
};

// The single owner of the UI glitter layers; it outlives every scene.
class GlitterUi final : public Component {
 public:
  static constexpr std::array<std::string_view, 10> RenderLayers = {"L1", "L2", "L3", "L4", "L5",
                                                                    "L6", "L7", "L8", "L9", "L10"};
  static Handle<GlitterUi> Instance();

  // Hands one layer of the type to the material, and the second material to the same layer.
  void Bind(GlitterLayerType type, const std::shared_ptr<Material>& material,
            const std::shared_ptr<Material>& additional = nullptr);
  // Takes the material off every layer of the type; a layer left with nothing to draw for sleeps.
  void Unbind(GlitterLayerType type, const std::shared_ptr<Material>& material);
  // None while the player hides sparkles.
  Handle<GlitterLayerUi> InitLayer(GlitterLayerType type, int height, float aspect,
                                   const GlitterLayerSettings& settings);
  void InitLayers(int count, GlitterLayerType type, int height, float aspect, const GlitterLayerSettings& settings);
  // The type keeps its entry, so later binds of it find no layers and make none.
  void DestroyLayers(GlitterLayerType type);
  void DestroyLayer(Handle<GlitterLayerUi> layer);
  void ApplySettings(GlitterLayerType type, const GlitterLayerSettings& settings);
  Handle<GlitterLayerUi> GetLayer(GlitterLayerType type);
  std::vector<Handle<GlitterLayerUi>> Layers(GlitterLayerType type) const;

 private:
  void OnCreate() override;
  void OnDestroy() override;
  void InitLayersIfNeed(GlitterLayerType type);

  std::map<GlitterLayerType, std::vector<Handle<GlitterLayerUi>>> layers;
  std::map<GlitterLayerType, int> layerIds;
  int renderLayerIdx = -1;
};

// Binds a UI image's own copy of its material to a glitter layer while the image is enabled.
class UiMaterialGlitterAdapter final : public Component {
 public:
  void Describe(Fields& fields) override;  // image, layer

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Handle<Graphic> image;
  GlitterLayerType layer = GlitterLayerType::Preview;
  std::shared_ptr<Material> _mat;
};

}  // namespace dotloom
