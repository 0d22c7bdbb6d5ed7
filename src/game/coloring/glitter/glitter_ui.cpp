#include "game/coloring/glitter/glitter_ui.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/tasks/first_comer.h"
#include "engine/tasks/workers.h"
#include "engine/ui/graphic.h"
#include "game/core/app_data/app_data_keys.h"

namespace dotloom {

namespace {

constexpr int kNoiseFrames = 4;
constexpr int kSparkSide = 64;
constexpr float kSparkGlow = 0.35f;  // The soft halo's strength around the star.
constexpr float kSparkTurn = 90;     // Degrees: the star's four points look alike beyond that.
constexpr int kNoiseSide = 64;
constexpr uint32_t kNoiseSeed = 0x9E3779B9u;
constexpr int kSharedLayerCount = 3;
constexpr int kPreviewLayerHeight = 1024, kPaletteLayerHeight = 512;
// The height of a layer's space, in the units of the spark sizes: a preview's sparks come out at 5 to 8 percent of it.
constexpr float kLayerSpan = 2.5f;
constexpr float kLayerDepth = -100;
// Each layer sparkles far from the scenes' own cameras, which see every render layer, and apart from the others.
constexpr float kLayersAway = 10000, kLayerSpacing = 100;

// Small integer hash, so every run makes the same frames.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  return x ^ (x >> 16);
}

// Value noise of two octaves, smoothly interpolated, tiling at the texture's edges.
float ValueNoise(int frame, int cells, float x, float y) {
  auto lattice = [frame, cells](int lx, int ly) {
    const uint32_t h = Hash(
        kNoiseSeed ^ Hash(static_cast<uint32_t>((lx % cells) + (ly % cells) * cells + frame * 977 + cells * 7919)));
    return static_cast<float>(h & 0xFFFF) / 0xFFFF;
  };
  const float gx = x * cells, gy = y * cells;
  const int cx = static_cast<int>(gx), cy = static_cast<int>(gy);
  float fx = gx - cx, fy = gy - cy;
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float top = std::lerp(lattice(cx, cy), lattice(cx + 1, cy), fx);
  const float bottom = std::lerp(lattice(cx, cy + 1), lattice(cx + 1, cy + 1), fx);
  return std::lerp(top, bottom, fy);
}

// A frame's pixels, grey and opaque.
Bytes NoiseFramePixels(int frame) {
  constexpr int kCoarse = 6, kFine = 13;
  constexpr float kFineShare = 0.4f;
  Bytes pixels;
  pixels.reserve(static_cast<size_t>(kNoiseSide) * kNoiseSide * sizeof(Color32));
  for (int y = 0; y < kNoiseSide; ++y) {
    for (int x = 0; x < kNoiseSide; ++x) {
      const float u = static_cast<float>(x) / kNoiseSide, v = static_cast<float>(y) / kNoiseSide;
      const float value = std::lerp(ValueNoise(frame, kCoarse, u, v), ValueNoise(frame, kFine, u, v), kFineShare);
      const auto byte = static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255);
      pixels.insert(pixels.end(), {byte, byte, byte, 255});
    }
  }
  return pixels;
}

// The frames' pixels, begun on a worker at the start; whichever thread comes first makes them, so that the main
// thread never waits behind the workers' other jobs.
class NoisePixels {
 public:
  static const std::shared_ptr<NoisePixels>& Shared() {
    static const auto shared = std::make_shared<NoisePixels>();
    return shared;
  }

  void Make() { m_frames.MakeWith(Frames); }
  std::vector<Bytes> Take() { return m_frames.TakeWith(Frames); }

 private:
  static std::vector<Bytes> Frames() {
    std::vector<Bytes> frames;
    for (int i = 0; i < kNoiseFrames; ++i) frames.push_back(NoiseFramePixels(i));
    return frames;
  }

  FirstComer<std::vector<Bytes>> m_frames;
};

// A white four-pointed star with a faint halo, on clear.
std::shared_ptr<Sprite> SparkSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    auto texture = Texture::Create(kSparkSide, kSparkSide);
    for (int y = 0; y < kSparkSide; ++y) {
      for (int x = 0; x < kSparkSide; ++x) {
        const float dx = std::abs((x + 0.5f) / kSparkSide - 0.5f) * 2,
                    dy = std::abs((y + 0.5f) / kSparkSide - 0.5f) * 2;
        const float star = std::clamp((1 - (std::sqrt(dx) + std::sqrt(dy))) * kSparkSide / 4, 0.0f, 1.0f);
        const float halo = kSparkGlow * std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) * 2);
        const auto alpha = static_cast<uint8_t>(std::clamp(std::max(star, halo * halo), 0.0f, 1.0f) * 255);
        texture->SetPixel(x, y, Color32{255, 255, 255, alpha});
      }
    }
    texture->SetName("glitter spark");
    return Sprite::Create(texture);
  }();
  return sprite;
}

}  // namespace

const std::vector<std::shared_ptr<Texture>>& GlitterNoiseFrames() {
  static const std::vector<std::shared_ptr<Texture>> frames = [] {
    std::vector<std::shared_ptr<Texture>> made;
    const std::vector<Bytes> pixels = NoisePixels::Shared()->Take();
    for (int i = 0; i < kNoiseFrames; ++i) {
      auto texture = Texture::Create(kNoiseSide, kNoiseSide);
      texture->SetWrap(TextureWrap::Repeat);
      texture->SetBytes(texture->Bounds(), pixels[i]);
      texture->SetName("glitter noise " + std::to_string(i));
      made.push_back(std::move(texture));
    }
    return made;
  }();
  return frames;
}

void DressSparks(ParticleEmitter& emitter) {
  ParticleSettings& sparks = emitter.Settings();
  sparks.look = ParticleLook::Glow;
  sparks.sprite = SparkSprite();
  sparks.rotation = {0, kSparkTurn};
  sparks.speed = {0, 0};
}

// Rises to full size at the peak and shrinks away after it: linear on both sides.
Curve SwellCurve(float peak) {
  peak = std::clamp(peak, 0.0f, 1.0f);
  const float rise = peak > 0 ? 1 / peak : 0, fall = peak < 1 ? -1 / (1 - peak) : 0;
  const CurveKey keys[] = {{0, 0, 0, rise}, {peak, 1, rise, fall}, {1, 0, fall, 0}};
  return Curve(keys);
}

void ApplySparks(ParticleEmitter& emitter, const GlitterLayerSettings& settings) {
  ParticleSettings& sparks = emitter.Settings();
  sparks.rate = static_cast<float>(settings.SparksCount);
  sparks.sizeOverLife = SwellCurve(settings.SparksAnimationPercentage);
  sparks.size = {settings.SparksSizeMin, settings.SparksSizeMax};
  sparks.lifetime = {settings.SparksLifetimeMin, settings.SparksLifetimeMax};
}

// ---- GlitterLayerUi

void GlitterLayerUi::OnCreate() {
  Handle<Node> view = Node::Create("camera", GetNode());
  view->SetLocalPosition({0, 0, kLayerDepth});
  camera = view->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(kLayerSpan / 2);
  camera->SetClear(CameraClear::Color);
  camera->SetBackground(Color::Clear());
  camera->SetDepth(kLayerDepth);
  Handle<Node> emitterNode = Node::Create("sparks", GetNode());
  particles = emitterNode->AddComponent<ParticleEmitter>();
  DressSparks(*particles);
  ParticleSettings& sparks = particles->Settings();
  sparks.areaSize = {kLayerSpan, kLayerSpan};
  sparks.limit = 4000;
}

void GlitterLayerUi::Init(GlitterLayerType type, int height, float aspect) {
  m_type = type;
  const int width = std::max(1, static_cast<int>(static_cast<float>(height) * aspect));
  camera->SetTarget(RenderTexture::Create(width, std::max(1, height)));
  camera->SetAspect(aspect);
  particles->Settings().areaSize = {kLayerSpan * aspect, kLayerSpan};
}

void GlitterLayerUi::SetupLayer(int renderLayer) {
  GetNode()->SetLayer(renderLayer);
  camera->GetNode()->SetLayer(renderLayer);
  particles->GetNode()->SetLayer(renderLayer);
  camera->SetCullingMask(1u << renderLayer);
}

void GlitterLayerUi::Apply(const GlitterLayerSettings& settings) {
  ApplySparks(*particles, settings);
  if (!m_noise) m_noise = std::make_unique<GlitterNoise>(GlitterNoiseFrames(), std::nullopt, true);
  m_noise->AnimationTime = settings.NoiseAnimationTime;
  m_noise->Multiplier = settings.NoiseMultiplier;
  m_noise->Power = settings.NoisePower;
  m_noise->Scale = settings.NoiseScale;
  m_noise->UpdateBoundMaterials(false);
}

void GlitterLayerUi::Bind(const std::shared_ptr<Material>& material) {
  if (!material) return;
  material->SetTexture(SparksTex, camera ? camera->Target() : nullptr);
  material->SetKeyword(GlitterOnKeyword, true);
  if (m_noise) m_noise->Bind(material);
  _bindings.push_back(material);
}

// Switches the sparkle off even on a material this layer never had: taking a material off a type's layers leaves it
// without glitter of that type, wherever it was bound.
void GlitterLayerUi::Unbind(const std::shared_ptr<Material>& material) {
  if (!material) return;
  material->SetKeyword(GlitterOnKeyword, false);
  material->SetTexture(SparksTex, nullptr);
  if (m_noise) m_noise->Unbind(material);
  if (const auto found = std::ranges::find(_bindings, material); found != _bindings.end()) _bindings.erase(found);
}

bool GlitterLayerUi::IsBound(const std::shared_ptr<Material>& material) const {
  return std::ranges::find(_bindings, material) != _bindings.end();
}

std::shared_ptr<RenderTexture> GlitterLayerUi::RenderTexture() const { return camera ? camera->Target() : nullptr; }

int GlitterLayerUi::SparksCount() const { return particles ? static_cast<int>(particles->Settings().rate) : 0; }

void GlitterLayerUi::SetSparksCount(int count) { particles->Settings().rate = static_cast<float>(count); }
void GlitterLayerUi::SetSparksSize(float min, float max) { particles->Settings().size = {min, max}; }
void GlitterLayerUi::SetSparksMinSize(float size) { particles->Settings().size.min = size; }
void GlitterLayerUi::SetSparksMaxSize(float size) { particles->Settings().size.max = size; }
void GlitterLayerUi::SetSparksLifetime(float min, float max) { particles->Settings().lifetime = {min, max}; }
void GlitterLayerUi::SetSparksMinLifetime(float seconds) { particles->Settings().lifetime.min = seconds; }
void GlitterLayerUi::SetSparksMaxLifetime(float seconds) { particles->Settings().lifetime.max = seconds; }

void GlitterLayerUi::SetAnimationPercentage(float peak) { particles->Settings().sizeOverLife = SwellCurve(peak); }

// The layer's sparks and noise change the screen only where its materials are drawn with a shader that sparkles: a
// layer whose previews are scrolled away, covered or shown plain asks for no frames, and one whose previews sparkle
// redraws only them.
Rect GlitterLayerUi::ShownArea() const {
  std::optional<Rect> area;
  for (const std::shared_ptr<Material>& material : _bindings) {
    // A material whose shader has no glitter shows none of it, whatever it is bound to.
    if (!material || !material->GetShader()->Names(GlitterOnKeyword)) continue;
    const std::optional<Rect> shown = material->ShownArea();
    if (!shown) continue;
    area = area ? Rect::FromCorners(glm::min(area->Min(), shown->Min()), glm::max(area->Max(), shown->Max())) : *shown;
  }
  return area.value_or(Rect());
}

void GlitterLayerUi::OnUpdate() {
  const Rect shown = ShownArea();
  // A layer that nothing on the screen shows is not drawn into its texture: the sparks go on moving, and the first
  // frame that shows a sparkling material again draws the layer with them.
  if (camera) camera->SetEnabled(!shown.IsEmpty());
  if (particles) particles->ConfineRedraws(shown);
  const World::ConfinedRedraws confined(shown);
  if (m_noise) m_noise->Update(Time::Delta());
}

void GlitterLayerUi::OnDestroy() {
  _bindings.clear();
  if (camera) camera->SetTarget(nullptr);
}

// ---- GlitterUi

Handle<GlitterUi> GlitterUi::Instance() { return Sole<GlitterUi>::Get(); }

void GlitterUi::OnCreate() {
  Sole<GlitterUi>::Register(this, IfOneLives::Replace);
  // The noise is first needed when a picture opens: made meanwhile on a worker, it costs that frame nothing.
  Workers::Post([pixels = NoisePixels::Shared()] { pixels->Make(); });
}

void GlitterUi::OnDestroy() { Sole<GlitterUi>::Forget(this); }

void GlitterUi::InitLayersIfNeed(GlitterLayerType type) {
  if (layers.contains(type)) return;
  switch (type) {
    case GlitterLayerType::Preview:
      InitLayers(kSharedLayerCount, type, kPreviewLayerHeight, 1, GlitterLayerSettings::Preview());
      break;
    case GlitterLayerType::Palette:
      InitLayers(kSharedLayerCount, type, kPaletteLayerHeight, 1, GlitterLayerSettings::Palette());
      break;
    default: Log::Warning(std::out_of_range("type: " + EnumName(type)).what());
  }
}

void GlitterUi::Bind(GlitterLayerType type, const std::shared_ptr<Material>& material,
                     const std::shared_ptr<Material>& additional) {
  InitLayersIfNeed(type);
  const Handle<GlitterLayerUi> layer = GetLayer(type);
  if (!layer) return;
  Unbind(type, material);
  layer->GetNode()->SetActive(true);
  layer->Bind(material);
  if (additional) {
    Unbind(type, additional);
    layer->Bind(additional);
  }
}

void GlitterUi::Unbind(GlitterLayerType type, const std::shared_ptr<Material>& material) {
  const auto found = layers.find(type);
  if (found == layers.end()) return;
  for (const Handle<GlitterLayerUi>& layer : found->second) {
    if (!layer) continue;
    layer->Unbind(material);
    if (!layer->HasBindings()) layer->GetNode()->SetActive(false);
  }
}

Handle<GlitterLayerUi> GlitterUi::InitLayer(GlitterLayerType type, int height, float aspect,
                                            const GlitterLayerSettings& settings) {
  if (AppData::HideSparkles.Get()) return nullptr;
  Handle<Node> node = Node::Create("glitter " + EnumName(type), GetNode());
  Handle<GlitterLayerUi> layer = node->AddComponent<GlitterLayerUi>();
  ++renderLayerIdx;
  node->SetPosition({kLayersAway + kLayerSpacing * static_cast<float>(renderLayerIdx), kLayersAway, 0});
  layer->SetupLayer(Layers::Index(RenderLayers[static_cast<size_t>(renderLayerIdx) % RenderLayers.size()]));
  layer->Init(type, height, aspect);
  layer->Apply(settings);
  layers[type].push_back(layer);
  node->SetActive(true);
  return layer;
}

void GlitterUi::InitLayers(int count, GlitterLayerType type, int height, float aspect,
                           const GlitterLayerSettings& settings) {
  for (int i = 0; i < count; ++i) InitLayer(type, height, aspect, settings);
}

void GlitterUi::DestroyLayers(GlitterLayerType type) {
  const auto found = layers.find(type);
  if (found == layers.end()) return;
  for (const Handle<GlitterLayerUi>& layer : found->second)
    if (layer) layer->GetNode()->Destroy();
  found->second.clear();
}

void GlitterUi::DestroyLayer(Handle<GlitterLayerUi> layer) {
  if (!layer) return;
  for (auto& [type, list] : layers) std::erase(list, layer);
  layer->GetNode()->Destroy();
}

void GlitterUi::ApplySettings(GlitterLayerType type, const GlitterLayerSettings& settings) {
  for (const Handle<GlitterLayerUi>& layer : Layers(type)) layer->Apply(settings);
}

Handle<GlitterLayerUi> GlitterUi::GetLayer(GlitterLayerType type) {
  const auto found = layers.find(type);
  if (found == layers.end() || found->second.empty()) return nullptr;
  int& id = layerIds.try_emplace(type, -1).first->second;
  ++id;
  return found->second[static_cast<size_t>(id) % found->second.size()];
}

std::vector<Handle<GlitterLayerUi>> GlitterUi::Layers(GlitterLayerType type) const {
  const auto found = layers.find(type);
  if (found == layers.end()) return {};
  std::vector<Handle<GlitterLayerUi>> alive;
  for (const Handle<GlitterLayerUi>& layer : found->second)
    if (layer) alive.push_back(layer);
  return alive;
}

// ---- UiMaterialGlitterAdapter

void UiMaterialGlitterAdapter::Describe(Fields& fields) { fields("image", image)("layer", layer); }

void UiMaterialGlitterAdapter::OnEnable() {
  if (!image) image = GetNode()->GetComponent<Graphic>();
  if (!image) return;
  if (!_mat) {
    _mat = image->GetMaterial() ? image->GetMaterial()->Clone() : Material::Plain().Clone();
    image->SetMaterial(_mat);
  }
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) glitter->Bind(layer, _mat);
}

void UiMaterialGlitterAdapter::OnDisable() {
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance(); glitter && _mat) glitter->Unbind(layer, _mat);
}

void UiMaterialGlitterAdapter::OnDestroy() {
  OnDisable();
  _mat.reset();
}

DOTLOOM_COMPONENT(GlitterLayerUi)
DOTLOOM_COMPONENT(GlitterUi)
DOTLOOM_COMPONENT(UiMaterialGlitterAdapter)

}  // namespace dotloom
