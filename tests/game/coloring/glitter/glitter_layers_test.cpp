/*
 * Checks the pieces that the sparkle is made of: the presets and their blending, the noise that
 * plays through a few frames, and the GlitterUi that spreads materials over shared layers. The
 * noise is moved by calling Update by hand, without a scene. A layer draws its sparks into a
 * texture of its own; binding a material gives it that texture and the glitter keyword, and
 * unbinding takes them away. Layers are made at the first bind, unless the player has hidden the
 * sparkles, and those without materials are switched off.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/world.h"
#include "game/coloring/glitter/glitter_layer_settings.h"
#include "game/coloring/glitter/glitter_noise.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

TEST(GlitterLayerSettingsTest, LerpClampsAndTruncatesTheCount) {
  const auto a = GlitterLayerSettings::Preview(), b = GlitterLayerSettings::Palette();
  // A factor outside 0 to 1 is held at the nearer end, so 1.5 gives b and -1 gives exactly a.
  const auto beyond = GlitterLayerSettings::Lerp(a, b, 1.5f);
  EXPECT_EQ(beyond.SparksCount, b.SparksCount);
  EXPECT_FLOAT_EQ(beyond.NoiseScale, b.NoiseScale);
  EXPECT_EQ(GlitterLayerSettings::Lerp(a, b, -1), a);
  const auto half = GlitterLayerSettings::Lerp(a, b, 0.5f);
  // The count is a whole number and loses its fraction: a mean of 57.5 would give 57 and not 58.
  // The scale keeps its fraction, (1.35 + 0.4) / 2 = 0.875.
  EXPECT_EQ(half.SparksCount, 57);
  EXPECT_FLOAT_EQ(half.NoiseScale, (1.35f + 0.4f) / 2);
  EXPECT_EQ(GlitterLayerSettings::GetParams(GlitterLayerType::PremPaletteUnlockPopup), GlitterLayerSettings{});
  // A type without a preset gets default settings instead of an error, even when the value comes
  // from a cast.
  EXPECT_EQ(GlitterLayerSettings::GetParams(static_cast<GlitterLayerType>(9)), GlitterLayerSettings{});
  EXPECT_EQ(GlitterLayerSettings::WinScreenResultPreviewMedium().SparksCount, 300);
}

// One pixel each is enough, as the tests compare which texture is used and not what it shows.
std::vector<std::shared_ptr<Texture>> Frames(int count) {
  std::vector<std::shared_ptr<Texture>> frames;
  for (int i = 0; i < count; ++i) frames.push_back(Texture::Create(1, 1));
  return frames;
}

// One Update of exactly AnimationTime moves the noise on by one frame. The list begins with the
// frame before any step, so 7 steps give 8 entries.
std::vector<int> Play(GlitterNoise& noise, int steps) {
  std::vector<int> frames{noise.Frame()};
  for (int i = 0; i < steps; ++i) {
    noise.Update(noise.AnimationTime);
    frames.push_back(noise.Frame());
  }
  return frames;
}

TEST(GlitterNoiseTest, PlaysBackAndForth) {
  GlitterNoise four(Frames(4));
  // The frames at both ends are shown once per turn and not twice, so four frames repeat after 6
  // steps.
  EXPECT_EQ(Play(four, 7), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
  GlitterNoise two(Frames(2));
  EXPECT_EQ(Play(two, 4), (std::vector<int>{0, 1, 0, 1, 0}));
  // Repeated with fresh objects, so that a first frame that varied from one to the next would
  // show.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(GlitterNoise(Frames(3), std::nullopt, true).Frame(), 0);
}

TEST(GlitterNoiseTest, WritesItsPropertiesAndTexturesOnlyWhenTheFrameMoves) {
  auto frames = Frames(3);
  // The number 2 goes into the property names: _NoiseTex21 holds the current frame, _NoiseTex22
  // the next one, and _NoiseLerp2 says how far the blend between them has come.
  GlitterNoise noise(frames, 2);
  noise.AnimationTime = 1;
  noise.Power = 1.5f;
  auto material = Material::Create();
  noise.Bind(material);
  EXPECT_EQ(material->GetTexture("_NoiseTex21"), frames[0]);
  EXPECT_EQ(material->GetTexture("_NoiseTex22"), frames[1]);
  EXPECT_FLOAT_EQ(material->GetFloat("_NoisePow2"), 1.5f);
  // Cleared by hand, so that a needless second assignment would show as a texture that came back.
  material->SetTexture("_NoiseTex21", nullptr);
  noise.Update(0.25f);
  EXPECT_FALSE(material->GetTexture("_NoiseTex21"));  // Not re-assigned within a frame.
  EXPECT_FLOAT_EQ(material->GetFloat("_NoiseLerp2"), 0.25f);
  // The time adds up to 1.25 of a frame that lasts 1, which moves the noise on to the second
  // frame.
  noise.Update(1);
  EXPECT_EQ(material->GetTexture("_NoiseTex21"), frames[1]);
  noise.Unbind(material);
  noise.Power = 9;
  // Even a forced update must not reach a material that has been unbound: it keeps the power 1.5
  // and never sees 9.
  noise.UpdateBoundMaterials(true);
  EXPECT_FLOAT_EQ(material->GetFloat("_NoisePow2"), 1.5f);
}

class GlitterUiTest : public DataFolderTest {
 protected:
  Handle<GlitterUi> ui = Node::Create("GlitterUi")->AddComponent<GlitterUi>();
};

// Begun on a worker when the glitter is made and taken at once here, the noise comes whole and as it always looked.
TEST_F(GlitterUiTest, TheNoiseFramesComeWholeWhileAWorkerMakesThem) {
  // Asking for the frames waits for the worker if need be, so the list is complete when it
  // arrives.
  const auto& frames = GlitterNoiseFrames();
  ASSERT_EQ(frames.size(), 4u);
  uint64_t hash = 14695981039346656037ull;
  for (const auto& frame : frames) {
    EXPECT_EQ(frame->Size(), Vec2i(64, 64));
    EXPECT_EQ(frame->Wrap(), TextureWrap::Repeat);
    for (const Color32 pixel : frame->GetPixels()) {
      // Each pixel is an opaque grey, which is why the hash below needs to take in the red byte
      // alone.
      EXPECT_TRUE(pixel.r == pixel.g && pixel.g == pixel.b && pixel.a == 255);
      hash = (hash ^ pixel.r) * 1099511628211ull;
    }
  }
  // Pins every pixel and the order of the frames. A deliberate change to the noise needs a new
  // number here.
  EXPECT_EQ(hash, 3988192066120610780ull);
  // The same list comes back each time, so the frames are made once and shared.
  EXPECT_EQ(&GlitterNoiseFrames(), &frames);
}

TEST_F(GlitterUiTest, MaterialsAreSpreadOverThreeSharedLayers) {
  auto first = Material::Create(), second = Material::Create();
  ui->Bind(GlitterLayerType::Preview, first);
  const auto layers = ui->Layers(GlitterLayerType::Preview);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_TRUE(layers[0]->IsBound(first));
  EXPECT_TRUE(first->HasKeyword("GLITTER_ON"));
  EXPECT_EQ(first->GetTexture("_SparksTex"), layers[0]->RenderTexture());
  EXPECT_EQ(layers[0]->RenderTexture()->Width(), 1024);

  // The same material again moves on, and leaves the first layer with nothing to draw.
  ui->Bind(GlitterLayerType::Preview, first, second);
  EXPECT_FALSE(layers[0]->IsBound(first));
  // A layer that has lost its last material is switched off, so it costs nothing to draw.
  EXPECT_FALSE(layers[0]->GetNode()->IsActiveSelf());
  EXPECT_TRUE(layers[1]->IsBound(first));
  EXPECT_TRUE(layers[1]->IsBound(second));

  ui->Unbind(GlitterLayerType::Preview, first);
  EXPECT_FALSE(first->HasKeyword("GLITTER_ON"));
  // The second material is still bound here, so the layer has to stay on when the first one
  // leaves.
  EXPECT_TRUE(layers[1]->GetNode()->IsActiveSelf());

  // Taken off the previews' layers, a material that sparkled elsewhere sparkles no more.
  auto palette = Material::Create();
  ui->Bind(GlitterLayerType::Palette, palette);
  // The type named here is not the one the material was bound to, and the keyword and the texture
  // still go.
  ui->Unbind(GlitterLayerType::Preview, palette);
  EXPECT_FALSE(palette->HasKeyword("GLITTER_ON"));
  EXPECT_FALSE(palette->GetTexture("_SparksTex"));
}

// Sparks and noise change the screen only where a material that sparkles is drawn: elsewhere they ask for no frame.
TEST_F(GlitterUiTest, ALayerRedrawsOnlyWhereItsSparklingMaterialsWereDrawn) {
  auto sparkling = Material::Create(), plain = Material::Create("My/GrayShader");
  ui->Bind(GlitterLayerType::Preview, sparkling);
  ui->Bind(GlitterLayerType::Preview, plain);
  // What 30 frames ask for, after one in which the sparks may still go by where the layer's materials were before.
  const auto redrawsOverFrames = [] {
    StepFrames();
    // Discards what was asked for up to now, so that the 30 frames below are counted alone.
    World::TakeRedrawRequest();
    std::optional<Rect> area;
    bool whole = false;
    for (int frame = 0; frame < 30; ++frame) {
      StepFrames();
      // The area belongs to the pending request, so it is read before that request is taken.
      const std::optional<Rect> asked = World::RedrawArea();
      if (!World::TakeRedrawRequest()) continue;
      // A request without an area means the whole screen. The result (false, nothing) thus says
      // that no frame was asked for, and (false, area) that a part was enough.
      if (!asked) whole = true;
      if (asked && !area) area = asked;
      if (asked && area)
        area = Rect::FromCorners(glm::min(area->Min(), asked->Min()), glm::max(area->Max(), asked->Max()));
    }
    return std::pair(whole, area);
  };
  // Whether the layers draw their sparks into their textures in a drawn frame.
  const auto layersDrawn = [&] {
    const std::vector<Handle<Camera>> drawn = Camera::AllEnabled();
    // A layer counts as drawn when an enabled camera has the layer's texture as its target.
    return std::ranges::count_if(ui->Layers(GlitterLayerType::Preview), [&](const Handle<GlitterLayerUi>& layer) {
      return std::ranges::any_of(
          drawn, [&](const Handle<Camera>& camera) { return camera->Target() == layer->RenderTexture(); });
    });
  };
  redrawsOverFrames();                                                      // The binding itself redraws.
  EXPECT_EQ(redrawsOverFrames(), std::pair(false, std::optional<Rect>()));  // Drawn nowhere yet.
  EXPECT_EQ(layersDrawn(), 0);

  plain->NoteShown({0, 0, 500, 500});  // Its shader has no glitter: nothing of it changes.
  sparkling->NoteShown({10, 20, 30, 40});
  sparkling->NoteShown({50, 20, 10, 10});
  // The union of the two places where the sparkling material was shown: x from 10 to 60 and y from
  // 20 to 60. The 500 x 500 area of the plain material is not in it.
  EXPECT_EQ(redrawsOverFrames(), std::pair(false, std::optional<Rect>(Rect{10, 20, 50, 40})));
  EXPECT_GE(layersDrawn(), 1);

  Material::ForgetShownAreas();  // A whole frame that did not draw it: scrolled away.
  EXPECT_EQ(redrawsOverFrames(), std::pair(false, std::optional<Rect>()));
  EXPECT_EQ(layersDrawn(), 0);
}

// The scenes' cameras see every render layer: a layer's sparks must lie far outside what they frame, and apart.
TEST_F(GlitterUiTest, EachLayerSparklesOutOfSightOfTheScenesAndOfTheOthers) {
  constexpr float kFarBeyondABoard = 1000, kLayerSpan = 2.5f;
  ui->Bind(GlitterLayerType::Preview, Material::Create());
  ui->Bind(GlitterLayerType::Palette, Material::Create());
  std::vector<Vec3> places;
  for (const GlitterLayerType type : {GlitterLayerType::Preview, GlitterLayerType::Palette}) {
    for (const Handle<GlitterLayerUi>& layer : ui->Layers(type)) places.push_back(layer->GetNode()->Position());
  }
  // Three layers for each of the two types.
  ASSERT_EQ(places.size(), 6u);
  for (size_t i = 0; i < places.size(); ++i) {
    EXPECT_GT(glm::length(places[i]), kFarBeyondABoard);
    // Compares each pair once. Two layers have to lie more than 2 * 2.5 = 5 units apart, or one's
    // camera could catch the other's sparks.
    for (size_t j = 0; j < i; ++j) EXPECT_GT(glm::distance(places[i], places[j]), 2 * kLayerSpan);
  }
}

TEST_F(GlitterUiTest, OnlyPreviewAndPaletteLayersAreMadeOnDemand) {
  auto material = Material::Create();
  // Bind leaves a material alone when its type is neither of the two. Layers of other types have
  // to be made with InitLayer first, as at the end of this test.
  ui->Bind(GlitterLayerType::WinScreenResultPreviewEasy, material);
  EXPECT_FALSE(material->HasKeyword("GLITTER_ON"));
  ui->Bind(GlitterLayerType::Palette, material);
  // Palette textures are half as high as the 1024 of the previews.
  EXPECT_EQ(ui->Layers(GlitterLayerType::Palette).at(0)->RenderTexture()->Height(), 512);
  const auto layer =
      ui->InitLayer(GlitterLayerType::UnlockImagePopup, 1024, 1, GlitterLayerSettings::UnlockImagePopup());
  EXPECT_EQ(layer->SparksCount(), 100);
}

TEST_F(GlitterUiTest, DestroyedLayersStayGoneAndHiddenSparklesMakeNone) {
  auto material = Material::Create();
  ui->DestroyLayers(GlitterLayerType::Preview);  // No entry yet: nothing happens.
  AppData::HideSparkles.Set(true);
  ui->Bind(GlitterLayerType::Preview, material);
  EXPECT_FALSE(material->HasKeyword("GLITTER_ON"));
  // The bind made while the sparkles were hidden left nothing behind that would block this one.
  AppData::HideSparkles.Set(false);
  ui->Bind(GlitterLayerType::Preview, material);
  EXPECT_TRUE(material->HasKeyword("GLITTER_ON"));
  ui->DestroyLayers(GlitterLayerType::Preview);
  StepFrames();
  auto other = Material::Create();
  // Once made and destroyed, the layers of a type are not made again on demand. That differs from
  // the call at the top, which came before any layer existed and did not prevent the later bind.
  ui->Bind(GlitterLayerType::Preview, other);
  EXPECT_FALSE(other->HasKeyword("GLITTER_ON"));
}

}  // namespace
}  // namespace dotloom
