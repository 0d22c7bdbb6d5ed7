/*
 * Makes the open board and the win window sparkle, with animated noise layers and a particle
 * camera whose texture is bound to their materials. SetBoard has to come before Init, which
 * creates the noise and sparks components under the host node and binds the board's materials.
 * SetupGlitter then switches the keywords, and OnUpdateCameraView moves the sparks camera, sizes
 * its texture and blends the presets of the two zoom levels around the current zoom. For the win
 * window the images get materials of their own, and UpdateWinImageGlitterLerp slides the sparks
 * from the board's settings to the win preset.
 */
#include "game/coloring/glitter/glitter_gs_controller.h"

#include <algorithm>

#include "base/format.h"
#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/core/app_data/app_data_keys.h"

namespace dotloom {

namespace {

constexpr float kWinNoiseFrameTime = 0.2f;
// The sparks camera sits behind the board, out of the way of its other children.
constexpr float kSparksDepth = -50;

using Settings = GlitterLayerSettings;

// A copy whose sparks scale with the screen, and whose noise grain follows.
Settings ZoomCorrected(Settings settings, float fullScreenRatio) {
  // With a ratio of 2 a spark size of 0.02 becomes 0.04 and a noise scale of 6 becomes 3. A ratio
  // of 0 leaves the scale undivided.
  settings.SparksSizeMin *= fullScreenRatio;
  settings.SparksSizeMax *= fullScreenRatio;
  if (fullScreenRatio != 0) settings.NoiseScale /= fullScreenRatio;
  return settings;
}

// The last level at or below k, and the first at or above it; -1 where there is none.
std::pair<int, int> LevelsAround(float k) {
  const auto& levels = GlitterGsController::GlitterLayers();
  int lower = -1, upper = -1;
  // Relies on the levels being sorted by rising K. A k of 0.2 gives {1, 2}, 0.05 gives {-1, 0},
  // exactly 1 gives {4, 4} and 1.5 gives {4, -1}.
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    if (levels[i].K <= k) lower = i;
    if (upper < 0 && levels[i].K >= k) upper = i;
  }
  return {lower, upper};
}

void TakeNoiseValues(GlitterNoise& noise, const Settings& settings) {
  noise.AnimationTime = settings.NoiseAnimationTime;
  noise.Power = settings.NoisePower;
  noise.Multiplier = settings.NoiseMultiplier;
  noise.Scale = settings.NoiseScale;
  noise.UpdateBoundMaterials(true);
}

template <class Step>
void ForBoth(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second, Step step) {
  if (first) step(*first);
  if (second) step(*second);
}

}  // namespace

// ---- GlitterNoiseGs

void GlitterNoiseGs::OnCreate() {
  // Between two zoom levels the first noise carries the lower level and the second the upper one,
  // and NoiseLerp holds the blend between them.
  m_noise1 = std::make_unique<GlitterNoise>(GlitterNoiseFrames(), 1, false);
  m_noise2 = std::make_unique<GlitterNoise>(GlitterNoiseFrames(), 2, false);
}

const std::vector<std::shared_ptr<Texture>>& GlitterNoiseGs::NoiseFrames() const { return GlitterNoiseFrames(); }

void GlitterNoiseGs::Bind(const std::shared_ptr<Material>& material) {
  m_noise1->Bind(material);
  m_noise2->Bind(material);
}

void GlitterNoiseGs::Unbind(const std::shared_ptr<Material>& material) {
  m_noise1->Unbind(material);
  m_noise2->Unbind(material);
}

// Copies noise 1 into noise 2; the method below copies the other way.
void GlitterNoiseGs::SetFirstLayerToSecond() {
  m_noise2->CopyFrom(*m_noise1);
  m_noise2->UpdateBoundMaterials(false);
}

void GlitterNoiseGs::SetSecondLayerToFirst() {
  m_noise1->CopyFrom(*m_noise2);
  m_noise1->UpdateBoundMaterials(false);
}

void GlitterNoiseGs::OnUpdate() {
  const float delta = Time::Delta();
  m_noise1->Update(delta);
  m_noise2->Update(delta);
  // The win window's noise, handed over through Follow, gets its time from here.
  if (m_followed) m_followed->Update(delta);
}

// ---- GlitterSparksLayerGs

void GlitterSparksLayerGs::OnCreate() {
  Handle<Node> view = Node::Create("sparks camera", GetNode());
  view->SetLocalPosition({0, 0, kSparksDepth});
  m_camera = view->AddComponent<Camera>();
  m_camera->SetOrthographic(true);
  m_camera->SetClear(CameraClear::Color);
  // A transparent background leaves nothing but the sparks in the texture.
  m_camera->SetBackground(Color::Clear());
  m_camera->SetDepth(kSparksDepth);
  const int layer = Layers::Index("GlitterSparks");
  // The camera draws this one layer, and the emitter below is put on the same one; if the two
  // differed, the texture would stay empty.
  m_camera->SetCullingMask(1u << layer);
  Handle<Node> emitter = Node::Create("sparks", GetNode());
  emitter->SetLayer(layer);
  m_particles = emitter->AddComponent<ParticleEmitter>();
  DressSparks(*m_particles);
  // Set after DressSparks, so that this limit is the one that stands.
  m_particles->Settings().limit = 5000;
}

void GlitterSparksLayerGs::Init(float aspect, int height) {
  height = std::max(1, height);
  // The width is cut to whole pixels and kept at 1 or more: height 1000 with aspect 0.5625 gives
  // 562.
  const int width = std::max(1, static_cast<int>(static_cast<float>(height) * aspect));
  const std::shared_ptr<RenderTexture>& current = m_camera->Target();
  // Runs with each camera update that reaches the sparks, so an unchanged size must return before
  // a new texture is made.
  if (current && current->Width() == width && current->Height() == height) return;
  Log::Info(Format("[tt] Recreate rt for sparks ({0}x{1})", width, height));
  auto texture = RenderTexture::Create(width, height);
  m_camera->SetTarget(texture);
  // Materials bound earlier still hold the old texture, and the listener rebinds them. The target
  // must be set before this, because Bind reads the texture from the camera.
  OnRtUpdated.Raise(texture, m_camera);
}

void GlitterSparksLayerGs::Apply(const GlitterLayerSettings& settings) { ApplySparks(*m_particles, settings); }

void GlitterSparksLayerGs::Bind(const std::shared_ptr<Material>& material) {
  if (material) material->SetTexture(SparksTex, m_camera->Target());
}

void GlitterSparksLayerGs::Unbind(const std::shared_ptr<Material>& material) {
  if (material) material->SetTexture(SparksTex, nullptr);
}

void GlitterSparksLayerGs::OnDestroy() {
  if (m_camera) m_camera->SetTarget(nullptr);
}

// ---- GlitterGsController

const std::array<GlitterGsController::GlitterLayer, 5>& GlitterGsController::GlitterLayers() {
  // K is the zoom as a share of the largest zoom, so 1.0 is fully zoomed in. Keep the rows in
  // rising order of K: the search for neighbouring levels and the blend between them depend on it.
  static const std::array<GlitterLayer, 5> levels = {{
      {0.069681361f, Settings::Make(1500, 0.04f, 0.053f, 3, 1.7f, 1.4f)},
      {0.13936272f, Settings::Make(1200, 0.02f, 0.027f, 6, 1.8f, 1.5f)},
      {0.27872545f, Settings::Make(800, 0.0125f, 0.0165f, 12, 2.0f, 1.6f)},
      {0.45292884f, Settings::Make(700, 0.009f, 0.012f, 20, 1.6f, 1.5f)},
      {1.0f, Settings::Make(250, 0.0055f, 0.0095f, 38.5f, 2.0f, 2.2f)},
  }};
  return levels;
}

void GlitterGsController::SetBoard(Handle<Node> host, std::shared_ptr<Material> result,
                                   std::shared_ptr<Material> winAnimation) {
  m_host = std::move(host);
  m_resMaterial = std::move(result);
  m_winAnimationMaterial = std::move(winAnimation);
}

void GlitterGsController::Init(int w, int h, const std::shared_ptr<ImageInfo>& picture) {
  width = w;
  height = h;
  imageInfo = picture;
  if (!noise) noise = Node::Create("glitter noise", m_host)->AddComponent<GlitterNoiseGs>();
  // Created once and reused when Init runs again for another picture, which also keeps the
  // listener from being added twice.
  if (!sparks) {
    sparks = Node::Create("glitter sparks", m_host)->AddComponent<GlitterSparksLayerGs>();
    sparks->OnRtUpdated.Add(noise, [this](std::shared_ptr<RenderTexture> texture, Handle<Camera> camera) {
      OnRtUpdated(std::move(texture), std::move(camera));
    });
  }
  // Only the noise is bound here. The sparks have no texture yet; they are bound from OnRtUpdated
  // once the first one exists.
  if (m_resMaterial) noise->Bind(m_resMaterial);
  if (m_winAnimationMaterial) noise->Bind(m_winAnimationMaterial);
  currentSettings = SettingsForZoom(1);
}

Settings GlitterGsController::SettingsForZoom(float zoom) const {
  const Handle<CameraManager> camera = CameraManager::Instance();
  // Without a camera or a usable largest zoom, the first level serves as it is, since a ratio of 1
  // corrects nothing.
  if (!camera || camera->MaxZoom() <= 0) return ZoomCorrected(GlitterLayers()[0].Settings, 1);
  const float ratio = camera->FullScreenRatio();
  const auto [lower, upper] = LevelsAround(zoom / camera->MaxZoom());
  const auto& levels = GlitterLayers();
  if (lower < 0 && upper < 0) return {};
  if (lower >= 0 && upper >= 0 && lower != upper)
    return Settings::Lerp(ZoomCorrected(levels[lower].Settings, ratio), ZoomCorrected(levels[upper].Settings, ratio),
                          lerpFactor);
  return ZoomCorrected(levels[lower >= 0 ? lower : upper].Settings, ratio);
}

void GlitterGsController::RefreshGlitter(const ISavedWorkData* work, bool isAnimated) {
  SetupGlitter(m_resMaterial, m_winAnimationMaterial, work, isAnimated);
}

void GlitterGsController::SetupGlitter(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second,
                                       const ISavedWorkData* work, bool isAnimated) {
  if (AppData::HideSparkles.Get() || isAnimated || !imageInfo) return Disable(first, second);
  // The work serves only as a yes or no here: with one, the facade looks up the picture's last
  // save itself; without one, the configuration decides.
  const int type = GlitterFacade::GetGlitterType(*imageInfo, work == nullptr);
  // The type may come from the record stored with a save, so the flag of the picture at hand is
  // checked as well.
  const bool flagged = (type == GlitterFacade::kFlagged || type == GlitterFacade::kFlaggedFull) && imageInfo->Glitters;
  const bool premium = type == GlitterFacade::kPremium && imageInfo->AccessStatus == AccessStatus::Premium;
  if (flagged || premium) return Enable(first, second, false);
  if (type == GlitterFacade::kMask) {
    Enable(first, second, true);
    // A saved work never carries a glitter mask of its own, so there is no mask texture to show.
    glitterMaskTex = nullptr;
    ForBoth(first, second, [this](Material& m) { m.SetTexture(GlitterFacade::GlitterMaskId, glitterMaskTex); });
    return;
  }
  Disable(first, second);
}

void GlitterGsController::Enable(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second,
                                 bool mask) {
  ForBoth(first, second, [mask](Material& m) {
    m.SetKeyword(GlitterFacade::GlitterOnKeyword, true);
    m.SetKeyword(GlitterFacade::GlitterMaskKeyword, mask);
  });
  SetLayersActive(true);
}

void GlitterGsController::Disable(const std::shared_ptr<Material>& first, const std::shared_ptr<Material>& second) {
  ForBoth(first, second, [](Material& m) {
    m.SetKeyword(GlitterFacade::GlitterOnKeyword, false);
    m.SetKeyword(GlitterFacade::GlitterMaskKeyword, false);
    m.SetTexture(GlitterFacade::GlitterMaskId, nullptr);
  });
  SetLayersActive(false);
}

// The board and the win window share these nodes, so enabling or disabling glitter for one pair of
// materials switches the sparks and noise for both.
void GlitterGsController::SetLayersActive(bool active) {
  if (sparks) sparks->GetNode()->SetActive(active);
  if (noise) noise->GetNode()->SetActive(active);
}

void GlitterGsController::OnUpdateCameraView(const GlitterCameraView& view) {
  // The board material's keyword is the switch: while it is off, the sparks camera, bounds and
  // blend keep their last values.
  if (!m_resMaterial || !m_resMaterial->HasKeyword(GlitterFacade::GlitterOnKeyword)) return;
  if (sparks) {
    if (const Handle<Camera> camera = sparks->GetCamera()) {
      // An orthographic size is half the height seen: a visible height of 10 gives 5. The position
      // below keeps its own z, so the camera stays behind the board.
      camera->SetOrthographicSize(view.visible.height / 2);
      camera->GetNode()->SetPosition(Vec3(view.visible.Center(), camera->GetNode()->Position().z));
    }
    // As the board camera sizes its glitter emitters: half as much again as the sparks camera sees.
    sparks->Particles()->Settings().areaSize = view.visible.Size() * CameraManager::kGlitterEmitterCover;
    sparks->Particles()->GetNode()->SetPosition(Vec3(view.visible.Center(), 0));
    sparks->Init(view.aspect, view.screenHeight);
  }
  // Comes after the sparks' Init, which raises OnRtUpdated for its first texture; until that has
  // happened UpdateBounds returns without doing anything.
  UpdateBounds(view);
  if (view.maxZoom != 0) UpdateGlitterLayers(view.zoom / view.maxZoom, view.fullScreenRatio);
}

void GlitterGsController::OnRtUpdated(std::shared_ptr<RenderTexture> texture, Handle<Camera> camera) {
  m_effectCameraKnown = camera != nullptr;
  // Once the win window has started, a new texture goes to its two images, and the board's
  // materials let go of both noise and sparks.
  if (winWindowInitialized) {
    UnbindMaterials();
    sparks->Bind(WinMaterial(winWindowTempImage));
    sparks->Bind(WinMaterial(winWindowFinalImage));
  } else {
    sparks->Bind(m_resMaterial);
    sparks->Bind(m_winAnimationMaterial);
  }
}

void GlitterGsController::UpdateBounds(const GlitterCameraView& view) {
  if (!m_effectCameraKnown) return;
  const Vec2 min = view.board.Min(), size = view.board.Size();
  if (size.x == 0 || size.y == 0) return;
  // The visible area as a share of the board: with the board from 0 to 10 and a view from 2 to 7,
  // low is 0.2 and high 0.7, the span is 0.5 and its inverse 2. The values pass 0 and 1 where the
  // view reaches beyond the board.
  const Vec2 low = (view.visible.Min() - min) / size, high = (view.visible.Max() - min) / size;
  glitterUvs = Vec4(low.x, low.y, high.x, high.y);
  const Vec2 span = high - low;
  glitterAreaSizeInv = Vec4(span.x != 0 ? 1 / span.x : 0, span.y != 0 ? 1 / span.y : 0, 0, 0);
  // The results are also kept in fields, from which the win window's temp image is supplied later.
  SetOnBoard(GlitterUvs, glitterUvs, true);
  SetOnBoard(GlitterAreaSizeInv, glitterAreaSizeInv, true);
}

void GlitterGsController::SetOnBoard(std::string_view name, Vec4 value, bool includeWinTemp) {
  ForBoth(m_resMaterial, m_winAnimationMaterial, [&](Material& m) { m.SetVector(name, value); });
  if (includeWinTemp)
    if (const std::shared_ptr<Material> temp = WinMaterial(winWindowTempImage)) temp->SetVector(name, value);
}

void GlitterGsController::UpdateGlitterLayers(float k, float fullScreenRatio) {
  const auto [lower, upper] = LevelsAround(k);
  const auto& levels = GlitterLayers();
  // The levels are never empty, so both are missing only when k is not a number.
  if (lower < 0 && upper < 0) return;
  if (lower >= 0 && upper >= 0 && lower != upper) {
    // For k = 0.2 between 0.1394 and 0.2787 this gives about 0.44, a little nearer the lower
    // level. The levels differ here, so the divisor is not zero.
    lerpFactor = (k - levels[lower].K) / (levels[upper].K - levels[lower].K);
    prevLayer = lower;
    SetOnBoard(NoiseLerp, Vec4(lerpFactor, 0, 0, 0), false);
    const Settings low = ZoomCorrected(levels[lower].Settings, fullScreenRatio);
    const Settings high = ZoomCorrected(levels[upper].Settings, fullScreenRatio);
    if (noise) {
      TakeNoiseValues(noise->Noise1(), low);
      TakeNoiseValues(noise->Noise2(), high);
    }
    currentSettings = Settings::Lerp(low, high, lerpFactor);
    if (sparks) sparks->Apply(currentSettings);
    return;
  }
  // Reached when k lies exactly on a level, below the first or above the last; a single preset
  // then applies without blending.
  const int level = lower >= 0 ? lower : upper;
  currentSettings = ZoomCorrected(levels[level].Settings, fullScreenRatio);
  SetOnBoard(NoiseLerp, Vec4(0), false);
  if (noise) {
    // Between two levels prevLayer is the lower one. Zooming in from between levels 3 and 4 to k =
    // 1 gives level 4 against a prevLayer of 3, so noise 2, which carried level 4, is copied into
    // noise 1. The copy comes before noise 1 takes the level's values, which would otherwise be
    // overwritten.
    if (level < prevLayer) {
      noise->SetFirstLayerToSecond();
    } else {
      noise->SetSecondLayerToFirst();
    }
  }
  lerpFactor = 0;
  prevLayer = level;
  if (noise) TakeNoiseValues(noise->Noise1(), currentSettings);
  if (sparks) sparks->Apply(currentSettings);
}

void GlitterGsController::UpdateGlitterMaskAuto(Vec2i cell, bool overrideColored) {
  UpdateGlitterMask(cell, AppData::PremPaletteEnabled.Get(), overrideColored);
}

void GlitterGsController::UpdateGlitterMask(Vec2i cell, bool value, bool overrideColored) {
  // Only a work with a mask record of its own is painted, and the saved works carry none.
}

// Drops the controller's own reference; the materials are not touched.
void GlitterGsController::ClearTextures() { glitterMaskTex.reset(); }

std::shared_ptr<Material> GlitterGsController::WinMaterial(const Handle<Graphic>& image) const {
  return image ? image->GetMaterial() : nullptr;
}

void GlitterGsController::InitGlittersForWinWindow(Handle<Graphic> temp, Handle<Graphic> final,
                                                   const std::shared_ptr<ISavedWorkData>& work) {
  if (AppData::HideSparkles.Get()) return DisableGlittersOnWinWindow(temp, final);
  // Each image draws with a material of its own from here on.
  for (const Handle<Graphic>& image : {temp, final})
    if (image) image->SetMaterial(image->GetMaterial() ? image->GetMaterial()->Clone() : Material::Plain().Clone());
  winWindowTempImage = temp;
  winWindowFinalImage = final;
  // Must be set before the closing UpdateWinImageGlitterLerp call, which does nothing without it.
  // It also sends later sparks textures to the win images.
  winWindowInitialized = true;
  winWindowGlitterLayerType =
      imageInfo ? ImageInfoHelper::GetGlitterLayerTypeForWinScreen(*imageInfo) : GlitterLayerType::Preview;
  const Settings preset = Settings::GetParams(winWindowGlitterLayerType);
  // A third noise under an index of its own, so that the temp image can hold it next to the
  // board's two.
  winWindowGlitterNoise = std::make_shared<GlitterNoise>(GlitterNoiseFrames(), kWinWindowNoiseIndex, true);
  winWindowGlitterNoise->AnimationTime = kWinNoiseFrameTime;
  winWindowGlitterNoise->Power = preset.NoisePower;
  winWindowGlitterNoise->Multiplier = preset.NoiseMultiplier;
  winWindowGlitterNoise->Scale = preset.NoiseScale;
  winWindowGlitterNoise->UpdateBoundMaterials(false);
  if (noise) noise->Follow(winWindowGlitterNoise);
  const std::shared_ptr<Material> tempMaterial = WinMaterial(temp), finalMaterial = WinMaterial(final);
  SetupGlitter(tempMaterial, finalMaterial, work.get(), false);
  if (sparks) {
    sparks->Bind(tempMaterial);
    sparks->Bind(finalMaterial);
  }
  // Only the temp image gets the board's noises as well, since it starts from the board's look;
  // the final image has the win noise alone.
  if (noise && tempMaterial) noise->Bind(tempMaterial);
  winWindowGlitterNoise->Bind(tempMaterial);
  winWindowGlitterNoise->Bind(finalMaterial);
  if (tempMaterial) tempMaterial->SetFloat(NoiseLerp, lerpFactor);
  // A snapshot for the start of the slide: camera updates go on changing currentSettings, and
  // reading that instead would shift the starting point midway.
  originalSettings = currentSettings;
  UpdateWinImageGlitterLerp(0);
}

// Turns off the keyword alone; bindings, mask textures and the shared sparks and noise nodes stay
// as they are.
void GlitterGsController::DisableGlittersOnWinWindow(Handle<Graphic> temp, Handle<Graphic> final) {
  for (const Handle<Graphic>& image : {temp, final})
    if (image && image->GetMaterial()) image->GetMaterial()->SetKeyword(GlitterFacade::GlitterOnKeyword, false);
}

// At t = 0 the sparks have the board's settings saved at the start, at 1 those of the win preset,
// and at 0.5 a blend halfway between. Calls before the win window is set up are ignored.
void GlitterGsController::UpdateWinImageGlitterLerp(float t) {
  if (!winWindowInitialized) return;
  if (const std::shared_ptr<Material> temp = WinMaterial(winWindowTempImage)) {
    temp->SetFloat(GlobalNoiseLerp, t);
    // The temp image draws with its own copy of a material, so it needs the board's last bounds
    // handed to it.
    temp->SetVector(GlitterUvs, glitterUvs);
    temp->SetVector(GlitterAreaSizeInv, glitterAreaSizeInv);
  }
  if (sparks) sparks->Apply(Settings::Lerp(originalSettings, Settings::GetParams(winWindowGlitterLayerType), t));
}

void GlitterGsController::UnbindMaterials() {
  for (const std::shared_ptr<Material>& material : {m_resMaterial, m_winAnimationMaterial}) {
    // Either material may be unset, and GlitterNoiseGs passes what it gets straight on to both
    // noises, so null is stopped here.
    if (!material) continue;
    if (noise) noise->Unbind(material);
    if (sparks) sparks->Unbind(material);
  }
}

DOTLOOM_COMPONENT(GlitterNoiseGs)
DOTLOOM_COMPONENT(GlitterSparksLayerGs)

}  // namespace dotloom
