#include "game/winscreen/free_image_saver.h"

#include <gmock/gmock.h>

#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/render/texture.h"
#include "game/services/system_tools_wrapper.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

class FreeImageSaverTest : public GlTest {
 protected:
  FreeImageSaverTest() {
    saver = Build("<Node><FreeImageSaver/></Node>")->GetComponent<FreeImageSaver>();
    camera = Build(R"(<Node pos="0 0 -10"><Camera size="5" background="#FF8000" enabled="false"/></Node>)")
                 ->GetComponent<Camera>();
    StepFrames();
  }
  // A camera on a white background, and a black square before it: the shots' edges are then easy to tell.
  Handle<Camera> WhiteShooter() {
    return Build(R"(<Node pos="0 0 -10"><Camera size="5" background="#FFFFFF" enabled="false"/></Node>)")
        ->GetComponent<Camera>();
  }
  static Handle<MeshRenderer> BlackQuad() {
    const auto quad = Node::Create("quad")->AddComponent<MeshRenderer>();
    quad->SetMesh(Mesh::Quad({-3, -3, 6, 6}));
    quad->SetMaterial(Material::Create("unlit"));
    quad->SharedMaterial()->SetColor(Color::Black());
    quad->SharedMaterial()->SetFloat("_Ambient", 1);
    return quad;
  }
  Handle<FreeImageSaver> saver;
  Handle<Camera> camera;
};

TEST_F(FreeImageSaverTest, AShotOfACameraIsASquareJpegWithOrWithoutSmoothing) {
  for (const bool antialiasing : {true, false}) {
    const Bytes shot = saver->MakePngFromOurVirtualThingy(400, 400, 400, camera, antialiasing);
    ASSERT_GT(shot.size(), 2u);
    EXPECT_EQ(DetectImageFormat(shot), ImageFormat::Jpeg);
    const std::optional<Bitmap> image = DecodeImage(shot);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 400);
    EXPECT_EQ(image->height, 400);
    EXPECT_THAT(image->At(200, 200), IsColor(Color(1, 0.5f, 0), 4)) << antialiasing;
  }
  // The camera goes back to drawing where it did.
  EXPECT_EQ(camera->Target(), nullptr);
  const auto frame = saver->MakeTexFromOurVirtualThingy(640, 640, 640, camera);
  EXPECT_EQ(frame->Size(), (Vec2i{640, 640}));
  EXPECT_THAT(frame->GetPixel(10, 10), IsColor(Color(1, 0.5f, 0), 4));
}

// A shot asked with smoothing is multisampled only below Android API level 28: its slanted edges then blend.
TEST_F(FreeImageSaverTest, ASmoothedShotIsMultisampledOnlyBelowApiLevel28) {
  const auto shooter = WhiteShooter();
  const auto quad = BlackQuad();
  quad->GetNode()->SetLocalEulerAngles({0, 0, 20});
  Object device;
  int level = 0;
  NativeBridge::Register(&device, "android.os.Build$VERSION", "SDK_INT", [&level] { return level; });
  // Grey pixels on the edges: none when every pixel is one sample.
  const auto blended = [&](bool antialiasing) {
    SystemToolsWrapper::ResetForTest();
    const std::optional<Bitmap> shot =
        DecodeImage(saver->MakePngFromOurVirtualThingy(200, 200, 200, shooter, antialiasing));
    if (!shot) return -1;
    int grey = 0;
    for (const Color32 pixel : shot->pixels) grey += pixel.r > 60 && pixel.r < 195;
    return grey;
  };
  for (const int api : {27, 28, 34}) {
    level = api;
    EXPECT_EQ(blended(false), 0) << api;
    if (api < FreeImageSaver::kFirstApiLevelWithoutMultisampling) {
      EXPECT_GT(blended(true), 100) << api;
    } else {
      EXPECT_EQ(blended(true), 0) << api;
    }
  }
  SystemToolsWrapper::ResetForTest();
}

// The shots' target is kept from one shot to the next: a shot drawn into it has the pixels of one drawn afresh, also
// for a camera that paints only a part of it or clears nothing, and after a shot of another size or without smoothing.
TEST_F(FreeImageSaverTest, AShotInTheKeptTargetHasThePixelsOfAFreshOne) {
  const auto shooter = WhiteShooter();
  const auto quad = BlackQuad();
  const auto fresh = [&](int size, bool antialiasing) {
    saver->ForgetShotTarget();
    Bitmap shot = saver->ShotPixels(size, shooter, antialiasing);
    saver->ForgetShotTarget();
    return shot;
  };
  struct Case {
    float turn;
    int size;
    bool antialiasing;
    CameraClear clear;
    Rect viewport;
  };
  const Case cases[] = {
      {20, 200, true, CameraClear::Color, {0, 0, 1, 1}},    {55, 200, true, CameraClear::Color, {0, 0, 1, 1}},
      {55, 120, true, CameraClear::Color, {0, 0, 1, 1}},    {10, 120, false, CameraClear::Color, {0, 0, 1, 1}},
      {35, 200, true, CameraClear::Color, {0, 0, 0.5f, 1}}, {35, 200, true, CameraClear::Depth, {0, 0, 1, 1}},
      {70, 200, true, CameraClear::Color, {0, 0, 1, 1}},
  };
  Bitmap last;
  for (const Case& c : cases) {
    quad->GetNode()->SetLocalEulerAngles({0, 0, c.turn});
    shooter->SetClear(c.clear);
    shooter->SetViewport(c.viewport);
    const Bitmap expected = fresh(c.size, c.antialiasing);
    // A shot of another look is left in the kept target.
    shooter->SetClear(CameraClear::Color);
    shooter->SetViewport({0, 0, 1, 1});
    quad->GetNode()->SetLocalEulerAngles({0, 0, c.turn + 30});
    saver->ShotPixels(c.size, shooter, c.antialiasing);
    quad->GetNode()->SetLocalEulerAngles({0, 0, c.turn});
    shooter->SetClear(c.clear);
    shooter->SetViewport(c.viewport);
    const Bitmap shot = saver->ShotPixels(c.size, shooter, c.antialiasing);
    EXPECT_EQ(shot, expected) << c.turn;
    EXPECT_NE(shot, last) << c.turn;
    last = shot;
  }
  shooter->SetClear(CameraClear::Color);
  shooter->SetViewport({0, 0, 1, 1});
}

TEST_F(FreeImageSaverTest, AnImageIsReExportedAtTheAskedSize) {
  const Bytes small = EncodePng(Bitmap::Filled(4, 4, {0, 0, 255, 255}));
  Bytes out;
  saver->Get3DImage(small, 640, [&out](Bytes bytes) { out = std::move(bytes); }, false);
  const std::optional<Bitmap> image = DecodeImage(out);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 640);
  EXPECT_THAT(image->At(320, 320), IsColor(Color(0, 0, 1), 4));
}

// The re-export of a 3D image leaves the filter layer as the last filtered image laid it out.
TEST_F(FreeImageSaverTest, AReExportKeepsTheFilterOfTheLastFilteredImage) {
  const Bytes blue = EncodePng(Bitmap::Filled(4, 4, {0, 0, 255, 255}));
  auto red = Texture::Create(1, 1);
  red->Fill({255, 0, 0, 255});
  const auto centre = [&] {
    Bytes out;
    saver->Get3DImage(blue, 64, [&out](Bytes bytes) { out = std::move(bytes); }, false);
    const std::optional<Bitmap> image = DecodeImage(out);
    return image ? image->At(32, 32) : Color32{};
  };
  for (const bool filtered : {true, false}) {
    saver->GetFilteredImage(nullptr, FreeImageSaver::LoadResult(blue), filtered ? red : nullptr, Rect{0, 0, 1, 1}, 64,
                            {}, false);
    EXPECT_THAT(centre(), IsColor(filtered ? Color(1, 0, 0) : Color(0, 0, 1), 4)) << filtered;
  }
}

}  // namespace
}  // namespace dotloom
