/*
 * Paints through a UiBatch into a window, 100 by 100 pixels unless a test changes it, and checks
 * what comes out. A test hands its callback to Paint, which stores it in the Painter component and
 * shoots a frame; FillBatch runs the callback during that shot. Batch and bitmap share their
 * coordinates, with x to the right and y upwards, on a white ground. Where pixels alone cannot
 * tell, the tests look at the frame's draw calls or a material's noted area.
 */
#include "engine/render/ui_batch.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/drawable.h"
#include "engine/render/render_assets.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kWhite = Color::White(), kBlack = Color::Black();

class Painter : public UiDrawable {
 public:
  Action<UiBatch&> paint;

  bool IsOverlay() const override { return true; }
  void FillBatch(UiBatch& batch) override { paint(batch); }
};

// One flat colour at every pixel, so a sample gives the same value wherever it falls. With
// PixelFormat::Alpha the texture lends only its alpha, and the quad's colour does the rest.
std::shared_ptr<Texture> Swatch(Color color, PixelFormat format = PixelFormat::Rgba) {
  auto texture = Texture::Create(3, 3, format);
  texture->Fill(color.ToBytes());
  return texture;
}

class UiBatchTest : public GlTest {
 protected:
  UiBatchTest() : GlTest({100, 100}) {}

  Bitmap Paint(Action<UiBatch&> paint) {
    m_painter->paint = std::move(paint);
    return Shoot();
  }

  Handle<Painter> m_painter = Node::Create("painter")->AddComponent<Painter>();
};

TEST_F(UiBatchTest, QuadsTakeTransformOpacityGradientAndTexture) {
  const Bitmap shot = Paint([](UiBatch& batch) {
    batch.AddQuad({0, 80, 100, 20}, UiColors::Horizontal(kRed, kBlue));
    batch.AddQuad({50, 0, 10, 10}, kGreen, Swatch(kBlack.WithAlpha(0.5f), PixelFormat::Alpha));
    // Doubled, then moved: the 5 by 5 quad covers x from 10 up to 20 and y from 20 up to 30, so
    // pixel 19, 29 is its last.
    batch.SetTransform(glm::scale(glm::translate(Mat4(), {10, 20, 0}), Vec3(2)));
    batch.SetOpacity(0.5f);
    batch.AddQuad({0, 0, 5, 5}, kBlack);
    batch.SetTransform(glm::scale(Mat4(), Vec3(0)));
    // A scale of zero has no inverse; the shape shrinks to a point and has to leave pixel 0, 0
    // white.
    batch.AddShape({{0, 0, 100, 100}, Vec4(5)}, kRed);
  });
  EXPECT_THAT(shot.At(0, 99), IsColor(kRed));
  EXPECT_THAT(shot.At(50, 80), IsColor({0.5f, 0, 0.5f}));
  EXPECT_THAT(shot.At(55, 5), IsColor({0.5f, 1, 0.5f}));
  for (const Vec2i& inside : {Vec2i(10, 20), Vec2i(19, 29)}) {
    EXPECT_THAT(shot.At(inside.x, inside.y), IsColor({0.5f, 0.5f, 0.5f}));
  }
  for (const Vec2i& outside : {Vec2i(9, 20), Vec2i(20, 29), Vec2i(10, 19), Vec2i(19, 30), Vec2i(0, 0)}) {
    EXPECT_THAT(shot.At(outside.x, outside.y), IsColor(kWhite));
  }
}

TEST_F(UiBatchTest, ShapesCoverTheirTrueArea) {
  constexpr float kPi = std::numbers::pi_v<float>;
  // Radii above half the box are cut down to it, so 999 gives a disc of radius 20. A corner of
  // radius r loses (1 - pi / 4) * r * r: four of radius 10, or one of radius 20, lose (4 - pi) *
  // 100, about 86 pixels.
  const struct {
    const char* name;
    UiShape shape;
    float area;
    Vec2i filled, empty;
  } cases[] = {
      {"disc", {{30, 30, 40, 40}, Vec4(999)}, kPi * 400, {50, 50}, {32, 32}},
      {"ring", {{30, 30, 40, 40}, Vec4(20), 5}, kPi * (400 - 225), {32, 50}, {50, 50}},
      {"large box", {{10, 10, 80, 80}, Vec4(10)}, 6400 - (4 - kPi) * 100, {10, 50}, {9, 50}},
      {"border", {{10, 10, 80, 80}, Vec4(0), 2}, 6400 - 76 * 76, {11, 50}, {12, 50}},
      {"top left corner", {{30, 30, 40, 40}, {20, 0, 0, 0}}, 1600 - (4 - kPi) * 100, {69, 69}, {31, 68}},
      {"bottom right corner", {{30, 30, 40, 40}, {0, 0, 20, 0}}, 1600 - (4 - kPi) * 100, {30, 30}, {68, 31}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Half clear, so that a pixel drawn twice would show.
    const Bitmap shot = Paint([&](UiBatch& batch) { batch.AddShape(test.shape, kBlack.WithAlpha(0.6f)); });
    float ink = 0;
    // Black at alpha 0.6 leaves 0.4 of the white, so a covered pixel adds (1 - 0.4) / 0.6 = 1, an
    // edge pixel its covered share, and one drawn twice 1.4.
    for (const Color32 pixel : shot.pixels) ink += (1 - Color(pixel).r) / 0.6f;
    EXPECT_NEAR(ink, test.area, 3);
    EXPECT_THAT(shot.At(test.filled.x, test.filled.y), IsColor({0.4f, 0.4f, 0.4f}));
    EXPECT_THAT(shot.At(test.empty.x, test.empty.y), IsColor(kWhite));
  }
}

TEST_F(UiBatchTest, ShadowFadesAcrossItsEdge) {
  const Bitmap shot = Paint([](UiBatch& batch) { batch.AddShape({{15, 15, 70, 70}, Vec4(8), 0, 10}, kBlack); });
  // The softness of 10 reaches 10 pixels to either side of the edge at x = 15, so the fade runs
  // from 5 to 25. Pixels 14 and 15 lie evenly about the edge, and their values add up to full
  // white.
  EXPECT_THAT(shot.At(4, 50), IsColor(kWhite));
  for (int x = 7; x < 24; ++x) EXPECT_LT(shot.At(x, 50).r, shot.At(x - 1, 50).r) << x;
  EXPECT_NEAR(shot.At(14, 50).r + shot.At(15, 50).r, 255, 2);
  EXPECT_THAT(shot.At(26, 50), IsColor(kBlack));
}

TEST_F(UiBatchTest, ClipsNestAndCutCustomMaterialsToo) {
  auto material = std::make_shared<Material>(
      std::make_shared<Shader>("swap", "vec4 Shade() { return texture(_MainTex, v_uv).bgra; }"));
  const Bitmap shot = Paint([&](UiBatch& batch) {
    batch.PushClip({10, 10, 80, 80}, 20);
    batch.PushClip({0, 0, 60, 60}, 10);
    batch.PushClip({0, 0, 100, 58});
    EXPECT_FALSE(batch.IsVisible({61, 0, 20, 20}));
    batch.SetMaterial(material);
    batch.AddQuad({0, 0, 100, 100}, kWhite, Swatch(kRed));
    for (int i = 0; i < 3; ++i) batch.PopClip();
    batch.SetMaterial(nullptr);
    batch.AddQuad({95, 95, 5, 5}, kGreen);
  });
  // The clips leave x from 10 to 60 and y from 10 to 58. Pixels 12, 12 and 59, 57 are inside that
  // box but beyond the rounded corners of the first and second clip. Blue shows that the custom
  // shader ran, since it swaps the channels of a red swatch.
  EXPECT_THAT(shot.At(10, 40), IsColor(kBlue));
  EXPECT_THAT(shot.At(40, 57), IsColor(kBlue));
  for (const Vec2i& cut : {Vec2i(9, 40), Vec2i(40, 58), Vec2i(60, 40), Vec2i(12, 12), Vec2i(59, 57)}) {
    EXPECT_THAT(shot.At(cut.x, cut.y), IsColor(kWhite)) << cut.x << ", " << cut.y;
  }
  EXPECT_THAT(shot.At(97, 97), IsColor(kGreen));
}

// What a material shows changes the window only where it was drawn there: visible, within its clips.
TEST_F(UiBatchTest, TheWindowNotesWhereEachMaterialIsDrawn) {
  auto shown = Material::Create(), clear = Material::Create(), clipped = Material::Create();
  Paint([&](UiBatch& batch) {
    batch.SetMaterial(shown);
    batch.AddQuad({10, 10, 20, 30}, kWhite);
    batch.SetMaterial(clear);
    batch.AddQuad({10, 10, 20, 30}, kWhite.WithAlpha(0));
    batch.PushClip({0, 0, 50, 50});
    batch.SetMaterial(clipped);
    batch.AddQuad({40, 40, 20, 20}, kWhite);
    batch.PopClip();
  });
  ASSERT_TRUE(shown->ShownArea() && clipped->ShownArea());
  EXPECT_NEAR(shown->ShownArea()->width, 20, 0.01);
  EXPECT_NEAR(shown->ShownArea()->height, 30, 0.01);
  EXPECT_NEAR(clipped->ShownArea()->width, 10, 0.01);
  EXPECT_NEAR(clipped->ShownArea()->height, 10, 0.01);
  EXPECT_FALSE(clear->ShownArea());
  EXPECT_FALSE(shown->Clone()->ShownArea());

  Paint([](UiBatch&) {});  // The next whole frame draws none of them.
  EXPECT_FALSE(shown->ShownArea());
  EXPECT_FALSE(clipped->ShownArea());
}

TEST_F(UiBatchTest, RegroupingNeverChangesWhatIsOnTop) {
  const std::shared_ptr<Texture> swatches[] = {Swatch(kRed), Swatch(kGreen), Swatch(kBlue)};
  constexpr int kQuads = 200;
  Bitmap expected = Bitmap::Filled(100, 100, kWhite.ToBytes());
  const Bitmap shot = Paint([&](UiBatch& batch) {
    for (int i = 0; i < kQuads; ++i) {
      const Vec2i at(i * i * 7 % 89, i * 31 % 83);
      const auto& swatch = swatches[i % 3];
      batch.AddQuad(Rect::FromCorners(at, at + 11), kWhite, swatch);
      for (int pixel = 0; pixel < 11 * 11; ++pixel)
        expected.At(at.x + pixel % 11, at.y + pixel / 11) = swatch->GetPixel(0, 0);
    }
  });
  EXPECT_TRUE(shot == expected);
  // Fewer than 50 calls for 200 quads means more than four quads a call on average, though no two
  // neighbours in order share a texture.
  EXPECT_LT(Device().LastFrame().drawCalls, kQuads / 4);
}

TEST_F(UiBatchTest, APageOfCardsTakesFewCalls) {
  Screen::Set({{540, 960}, 160, {}});
  const auto glyphs = Swatch(kBlack, PixelFormat::Alpha);
  const auto icon = Swatch(kBlack, PixelFormat::Alpha);
  constexpr int kCards = 18;
  Paint([&](UiBatch& batch) {
    batch.AddQuad(Screen::Bounds(), kWhite);
    batch.PushClip({0, 50, 540, 850});
    for (int card = 0; card < kCards; ++card) {
      // Three columns and six rows: card 4 is at x = 20 + 170 = 190 and y = 780 - 170 = 610.
      batch.SetTransform(glm::translate(Mat4(), Vec3(20 + card % 3 * 170, 780 - card / 3 * 170, 0)));
      batch.AddShape({{0, -3, 160, 160}, Vec4(20), 0, 12}, kBlack.WithAlpha(0.1f));
      batch.AddShape({{0, 0, 160, 160}, Vec4(20)}, kWhite);
      batch.AddShape({{12, 12, 136, 136}, Vec4(12)}, kWhite, Swatch(kGreen));
      batch.AddShape({{16, 16, 70, 24}, Vec4(12)}, kRed);
      batch.AddQuad({20, 20, 16, 16}, kWhite, icon);
      batch.AddQuad({40, 20, 40, 16}, kWhite, glyphs);
    }
  });
  EXPECT_GT(Device().LastFrame().drawCalls, kCards);
  EXPECT_LT(Device().LastFrame().drawCalls, 60);
}

}  // namespace
}  // namespace dotloom
