// The glitter of the colouring board: one sparks layer the size of the screen and one layer of two noises feed the
// board's result material. As the player zooms, the spark and noise values move through five zoom levels so sparks
// keep a sensible size on screen; at the finish the same glitter is carried over to the win window's two images.
#pragma once

#include <array>
#include <memory>

#include "base/event.h"
#include "base/math.h"
#include "engine/scene/node.h"
#include "game/coloring/glitter/glitter_layer_settings.h"
#include "game/coloring/glitter/glitter_noise.h"

namespace dotloom {

class Camera;
class Graphic;
class ImageInfo;
class ISavedWorkData;
class Material;
class ParticleEmitter;
class RenderTexture;
class Texture;

// The two noises that the board's materials blend between.
class GlitterNoiseGs final : public Component {
 public:
  GlitterNoise& Noise1() { return *m_noise1; }
  GlitterNoise& Noise2() { return *m_noise2; }
  const std::vector<std::shared_ptr<Texture>>& NoiseFrames() const;
  void Bind(const std::shared_ptr<Material>& material);
  void Unbind(const std::shared_ptr<Material>& material);
  void SetFirstLayerToSecond();
  void SetSecondLayerToFirst();
  // One more noise that this layer plays along, such as the win window's.
  void Follow(std::shared_ptr<GlitterNoise> noise) { m_followed = std::move(noise); }

 private:
  void OnCreate() override;
  void OnUpdate() override;

  std::unique_ptr<GlitterNoise> m_noise1, m_noise2;
  std::shared_ptr<GlitterNoise> m_followed;
};

// A camera that renders a spark emitter into a one-channel texture the size of the screen.
class GlitterSparksLayerGs final : public Component {
 public:
  static constexpr std::string_view SparksTex = "_SparksTex";

  Event<std::shared_ptr<RenderTexture>, Handle<Camera>> OnRtUpdated;

  // A texture of (height * aspect) by height pixels, made again only when that size changes.
  void Init(float aspect, int height);
  void Apply(const GlitterLayerSettings& settings);
  void Bind(const std::shared_ptr<Material>& material);
  void Unbind(const std::shared_ptr<Material>& material);
  Handle<Camera> GetCamera() const { return m_camera; }
  Handle<ParticleEmitter> Particles() const { return m_particles; }

 private:
  void OnCreate() override;
  void OnDestroy() override;

  Handle<Camera> m_camera;
  Handle<ParticleEmitter> m_particles;
};

// What the board camera tells the glitter after each change.
struct GlitterCameraView {
  float zoom = 1, maxZoom = 1;
  float fullScreenRatio = 1;  // The camera's full-screen ratio: sparks scale with it.
  float aspect = 1;
  int screenHeight = 0;
  Rect visible;  // The sparks camera's view, in world units.
  Rect board;    // The board renderer's bounds.
};

class GlitterGsController {
 public:
  static constexpr std::string_view NoiseLerp = "_NoiseLerp";
  static constexpr std::string_view GlitterUvs = "_GlitterUvs";
  static constexpr std::string_view GlitterAreaSizeInv = "_GlitterAreaSizeInv";
  static constexpr std::string_view GlobalNoiseLerp = "_GlobalNoiseLerp";
  static constexpr int kWinWindowNoiseIndex = 3;

  struct GlitterLayer {
    float K;  // Zoom over maximum zoom.
    GlitterLayerSettings Settings;
  };
  static const std::array<GlitterLayer, 5>& GlitterLayers();

  // The board's node, which carries the sparks and noise layers, and its result and finishing materials.
  void SetBoard(Handle<Node> host, std::shared_ptr<Material> result, std::shared_ptr<Material> winAnimation);
  void Init(int width, int height, const std::shared_ptr<ImageInfo>& picture);
  // The work is the one the board shows, none for a picture that has none yet: with one, the picture's glitter
  // follows its saved work, as the palette's does.
  void RefreshGlitter(const ISavedWorkData* work, bool isAnimated);
  void SetupGlitter(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second,
                    const ISavedWorkData* work, bool isAnimated);
  void OnUpdateCameraView(const GlitterCameraView& view);
  void UpdateGlitterLayers(float cellSizeCoefficient, float fullScreenRatio);

  // No saved work carries a mask of its own, so both end at once.
  void UpdateGlitterMaskAuto(Vec2i cell, bool overrideColored);
  void UpdateGlitterMask(Vec2i cell, bool value, bool overrideColored = false);
  void ClearTextures();
  void DestroyTextures() { ClearTextures(); }

  void InitGlittersForWinWindow(Handle<Graphic> temp, Handle<Graphic> final,
                                const std::shared_ptr<ISavedWorkData>& work);
  static void DisableGlittersOnWinWindow(Handle<Graphic> temp, Handle<Graphic> final);
  void UpdateWinImageGlitterLerp(float t);
  void UnbindMaterials();

  const GlitterLayerSettings& CurrentSettings() const { return currentSettings; }
  float LerpFactor() const { return lerpFactor; }
  Handle<GlitterNoiseGs> Noise() const { return noise; }
  Handle<GlitterSparksLayerGs> Sparks() const { return sparks; }
  Vec4 Uvs() const { return glitterUvs; }

 private:
  GlitterLayerSettings SettingsForZoom(float zoom) const;
  void Enable(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second, bool mask);
  void Disable(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second);
  void SetLayersActive(bool active);
  void OnRtUpdated(std::shared_ptr<RenderTexture> texture, Handle<Camera> camera);
  void UpdateBounds(const GlitterCameraView& view);
  void SetOnBoard(std::string_view name, Vec4 value, bool includeWinTemp);
  std::shared_ptr<Material> WinMaterial(const Handle<Graphic>& image) const;

  GlitterLayerSettings currentSettings;
  Handle<Node> m_host;
  Handle<GlitterSparksLayerGs> sparks;
  Handle<GlitterNoiseGs> noise;
  std::shared_ptr<Material> m_resMaterial, m_winAnimationMaterial;
  bool m_effectCameraKnown = false;
  float lerpFactor = 0;
  int prevLayer = -1;
  int width = 0, height = 0;
  std::shared_ptr<ImageInfo> imageInfo;
  std::shared_ptr<Texture> glitterMaskTex;
  Vec4 glitterUvs{0, 0, 1, 1}, glitterAreaSizeInv{1, 1, 0, 0};
  bool winWindowInitialized = false;
  std::shared_ptr<GlitterNoise> winWindowGlitterNoise;
  GlitterLayerSettings originalSettings;
  Handle<Graphic> winWindowTempImage, winWindowFinalImage;
  GlitterLayerType winWindowGlitterLayerType = GlitterLayerType::Preview;
};

}  // namespace dotloom
