/*
 * Drives a GlitterGsController with made-up camera views and checks what reaches the board's two
 * materials, the noise and the sparks. The order matters: SetBoard and Init come first,
 * RefreshGlitter then decides whether the picture glitters, and only after that do camera views
 * have an effect. Each view picks a blend of zoom levels, and sizes the sparks texture to the
 * screen. The last test follows the handover to the win window, where the board's materials are
 * unbound and two images take the glitter on.
 */
#include "game/coloring/glitter/glitter_gs_controller.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_emitter.h"
#include "engine/ui/graphic.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"

namespace dotloom {
namespace {

// The controller shares the picture with the fixture, so a test can change its flag and call
// RefreshGlitter again. The date and the flag set here satisfy the default config, which leaves
// the glitter on unless a test says otherwise.
class GlitterGsControllerTest : public DataFolderTest {
 protected:
  GlitterGsControllerTest() {
    GlitterFacade::Reset();
    GlitterFacade::SetSavedWorkSource([](const ImageInfo&) { return nullptr; });
    GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
    picture->Id = "20240101_x";
    picture->PublicDate = 20240101;
    picture->Glitters = true;
    controller.SetBoard(Node::Create("board"), result, finish);
    controller.Init(60, 60, picture);
  }
  ~GlitterGsControllerTest() override { GlitterFacade::Reset(); }

  // Takes the zoom as a share of the largest one: 0.5 means zoom 5 of 10. The camera sees the
  // middle 2 x 2 of a 4 x 4 board at each zoom, so what changes with the share is the level and
  // not the area.
  void ZoomTo(float k) {
    GlitterCameraView view;
    view.maxZoom = 10;
    view.zoom = k * view.maxZoom;
    view.screenHeight = 800;
    view.aspect = 0.5f;
    view.visible = {-1, -1, 2, 2};
    view.board = {-2, -2, 4, 4};
    controller.OnUpdateCameraView(view);
  }

  std::shared_ptr<ImageInfo> picture = std::make_shared<ImageInfo>();
  std::shared_ptr<Material> result = Material::Create(), finish = Material::Create();
  GlitterGsController controller;
};

TEST_F(GlitterGsControllerTest, ZoomLevelsBlendAndSnap) {
  controller.RefreshGlitter(nullptr, false);
  ASSERT_TRUE(result->HasKeyword("GLITTER_ON"));
  const auto& levels = GlitterGsController::GlitterLayers();

  // Halfway between two levels the noise scales are not averaged: each noise keeps the scale of
  // its own level, 6 and 12, and the material gets the factor to mix them.
  ZoomTo((levels[1].K + levels[2].K) / 2);
  EXPECT_NEAR(controller.LerpFactor(), 0.5f, 1e-5f);
  EXPECT_EQ(controller.CurrentSettings().SparksCount, 1000);
  EXPECT_FLOAT_EQ(controller.Noise()->Noise1().Scale, 6);
  EXPECT_FLOAT_EQ(controller.Noise()->Noise2().Scale, 12);
  EXPECT_NEAR(result->GetFloat("_NoiseLerp"), 0.5f, 1e-5f);

  // Exactly on a level the factor is 0 and not 1 from the level below, so the settings are that
  // level's own without rounding.
  ZoomTo(levels[2].K);
  EXPECT_EQ(controller.LerpFactor(), 0);
  EXPECT_EQ(controller.CurrentSettings(), levels[2].Settings);
  EXPECT_EQ(result->GetFloat("_NoiseLerp"), 0);

  // Shares beyond either end of the table take the settings of the first or the last level.
  ZoomTo(0.01f);
  EXPECT_EQ(controller.CurrentSettings(), levels[0].Settings);
  ZoomTo(1.5f);
  EXPECT_EQ(controller.CurrentSettings(), levels[4].Settings);
  EXPECT_FLOAT_EQ(controller.Sparks()->Particles()->Settings().rate, 250);
}

TEST_F(GlitterGsControllerTest, SparksTextureFollowsTheScreenAndBoundsAreInBoardShares) {
  controller.RefreshGlitter(nullptr, false);
  ZoomTo(0.5f);
  const auto texture = result->GetTexture("_SparksTex");
  ASSERT_TRUE(texture);
  // The height is the screen's, and the width follows from the aspect: 800 * 0.5 = 400.
  EXPECT_EQ(texture->Width(), 400);
  EXPECT_EQ(texture->Height(), 800);
  ZoomTo(0.6f);
  EXPECT_EQ(result->GetTexture("_SparksTex"), texture);  // Same size: kept.
  // The view's corners as shares of the board: (-1 + 2) / 4 = 0.25 and (1 + 2) / 4 = 0.75. The
  // inverse size below is 4 / 2 = 2 each way.
  EXPECT_EQ(controller.Uvs(), Vec4(0.25f, 0.25f, 0.75f, 0.75f));
  EXPECT_EQ(result->GetVector("_GlitterAreaSizeInv"), Vec4(2, 2, 0, 0));
  // The sparks camera sees what the board camera sees; its emitter spreads over half as much again each way.
  EXPECT_FLOAT_EQ(controller.Sparks()->GetCamera()->OrthographicSize(), 1);
  EXPECT_EQ(controller.Sparks()->Particles()->Settings().areaSize, Vec2(3, 3));
}

TEST_F(GlitterGsControllerTest, NoGlitterLeavesTheCameraAlone) {
  picture->Glitters = false;
  controller.RefreshGlitter(nullptr, false);
  EXPECT_FALSE(result->HasKeyword("GLITTER_ON"));
  EXPECT_FALSE(controller.Sparks()->GetNode()->IsActiveSelf());
  ZoomTo(0.5f);
  // Without glitter a camera view returns no sparks texture to the material and leaves the blend
  // at 0.
  EXPECT_FALSE(result->GetTexture("_SparksTex"));
  EXPECT_EQ(controller.LerpFactor(), 0);

  picture->Glitters = true;
  // The player's setting outweighs the picture's flag, which has just been switched on again.
  AppData::HideSparkles.Set(true);
  controller.RefreshGlitter(nullptr, false);
  EXPECT_FALSE(result->HasKeyword("GLITTER_ON"));
  EXPECT_FALSE(controller.Noise()->GetNode()->IsActiveSelf());
}

TEST_F(GlitterGsControllerTest, MaskTypeSwitchesTheMaskOnWithoutATexture) {
  GlitterData data;
  // Type 4 works with a mask, and the keyword goes on although no mask texture has been supplied.
  data.GlitterTypeWinner = 4;
  GlitterFacade::SetLocalConfig(GlitterConfig(data));
  controller.RefreshGlitter(nullptr, false);
  EXPECT_TRUE(result->HasKeyword("GLITTER_ON"));
  EXPECT_TRUE(finish->HasKeyword("GLITTER_MASK"));
  EXPECT_FALSE(result->GetTexture("_GlitterMask"));
}

TEST_F(GlitterGsControllerTest, WinWindowTakesTheGlitterOverAndBlendsToItsPreset) {
  controller.RefreshGlitter(nullptr, false);
  ZoomTo(0.5f);
  const Handle<Node> images =
      Build(R"(<Node><Canvas/><Node name="temp"><Image/></Node><Node name="final"><Image/></Node></Node>)");
  const auto temp = images->Find("temp")->GetComponent<Graphic>(),
             final = images->Find("final")->GetComponent<Graphic>();
  // Noted before the handover, because the win window has to start from the board's own rate to
  // avoid a jump.
  const int boardCount = controller.CurrentSettings().SparksCount;
  controller.UnbindMaterials();
  EXPECT_FALSE(result->GetTexture("_SparksTex"));
  controller.InitGlittersForWinWindow(temp, final, nullptr);
  // Each image gets a material of its own, so what is set on one does not show on the other.
  ASSERT_NE(temp->GetMaterial(), final->GetMaterial());
  EXPECT_TRUE(temp->GetMaterial()->HasKeyword("GLITTER_ON"));
  EXPECT_TRUE(final->GetMaterial()->GetTexture("_SparksTex"));
  // The first digit is the noise's number, so this is the third noise, beside the two that follow
  // the zoom.
  EXPECT_TRUE(final->GetMaterial()->GetTexture("_NoiseTex31"));
  EXPECT_FLOAT_EQ(controller.Sparks()->Particles()->Settings().rate, static_cast<float>(boardCount));
  // The picture's size cannot be read from the cache here, so the preset is the preview's.
  controller.UpdateWinImageGlitterLerp(1);
  // At 1 the blend has left the board's rate behind and reached the preset's 80.
  EXPECT_FLOAT_EQ(controller.Sparks()->Particles()->Settings().rate, 80);
  EXPECT_FLOAT_EQ(temp->GetMaterial()->GetFloat("_GlobalNoiseLerp"), 1);
  EXPECT_EQ(temp->GetMaterial()->GetVector("_GlitterUvs"), controller.Uvs());

  AppData::HideSparkles.Set(true);
  // Both materials glitter from the first call, so this one has to take the keyword off and not
  // merely skip adding it.
  controller.InitGlittersForWinWindow(temp, final, nullptr);
  EXPECT_FALSE(temp->GetMaterial()->HasKeyword("GLITTER_ON"));
  EXPECT_FALSE(final->GetMaterial()->HasKeyword("GLITTER_ON"));
}

}  // namespace
}  // namespace dotloom
