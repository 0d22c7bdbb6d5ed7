/*
 * Checks which part of a texture, and which colour, an image shows at chosen points of a 200-unit
 * square. Each case builds the image from markup, samples the triangle on top and turns its
 * interpolated uv back into texture pixels. The sprite's borders differ on all four sides, so a
 * swapped side or axis gives a wrong pixel.
 */
#include "engine/ui/image.h"

#include "canvas_fixture.h"
#include "engine/render/sprite.h"
#include "engine/ui/raw_image.h"

namespace dotloom {
namespace {

class ImageTest : public CanvasFixture {
 protected:
  // A sprite of 80 by 40 pixels, with uneven borders, over the whole square.
  Handle<Image> ShowSprite(const std::string& fields) {
    const Handle<Image> image = Show("<Image " + fields + "/>")->GetComponent<Image>();
    const auto sprite = Sprite::Create(Texture::Create(80, 40));
    // The order is left, top, right, bottom, as the sliced cases below show.
    sprite->border = {20, 4, 10, 8};
    image->SetSprite(sprite);
    return image;
  }

  // Works only for textures of 80 by 40 pixels, the size uv is multiplied by. A failure prints the
  // pixel that was found.
  testing::AssertionResult ShowsPixel(Vec2 point, Vec2 pixel) const {
    const std::optional<Sample> sample = SampleAt(point);
    if (!sample) return testing::AssertionFailure() << "nothing is drawn";
    const Vec2 shown = sample->uv * Vec2(80, 40);
    return testing::AssertionResult(glm::distance(shown, pixel) < 0.01f) << shown.x << ", " << shown.y;
  }
};

TEST_F(ImageTest, EachTypeMapsTheSpriteInItsOwnWay) {
  const struct {
    const char* fields;
    Vec2 point, pixel;
  } cases[] = {
      {"", {50, 150}, {20, 30}},
      {R"(preserveAspect="true")", {50, 75}, {20, 30}},
      {R"(type="Sliced")", {10, 6}, {10, 6}},
      {R"(type="Sliced")", {195, 198}, {75, 38}},
      {R"(type="Sliced")", {105, 102}, {45, 22}},
      {R"(type="Tiled")", {75, 38}, {25, 10}},
      {R"(type="Tiled")", {185, 195}, {35, 27}},
      {R"(fill="FromRight" fillAmount="0.5")", {150, 150}, {60, 30}},
      {R"(fill="Clockwise" fillAmount="0.5")", {150, 180}, {60, 36}},
  };
  // With the aspect kept, the picture is 200 by 100 and stands on the square's bottom edge, so y =
  // 75 is pixel 30. Sliced x = 105 lies in the middle part: 20 + 85 * 50/170 = 45. Tiled x = 75 is
  // 55 into that part, which repeats every 50, so it shows pixel 20 + 5 = 25.
  for (const auto& [fields, point, pixel] : cases) {
    ShowSprite(fields);
    EXPECT_TRUE(ShowsPixel(point, pixel)) << fields;
  }
}

TEST_F(ImageTest, SlicedBordersShrinkWhenThereIsNoRoomForThem) {
  ShowSprite(R"(type="Sliced")")->GetNode()->SetSize({15, 200});
  // The side borders need 20 + 10 = 30 units but have 15, so both are halved and x = 5 shows pixel
  // 10. The height has room, so y is not squeezed.
  EXPECT_TRUE(ShowsPixel({5, 6}, {10, 6}));
  EXPECT_TRUE(ShowsPixel({14, 6}, {78, 6}));
}

TEST_F(ImageTest, AFillUncoversFromItsSide) {
  const struct {
    const char* method;
    Vec2 shown, hidden;
  } cases[] = {{"FromLeft", {55, 100}, {65, 100}},   {"FromRight", {145, 100}, {135, 100}},
               {"FromBottom", {100, 55}, {100, 65}}, {"FromTop", {100, 145}, {100, 135}},
               {"Clockwise", {195, 195}, {190, 50}}, {"Anticlockwise", {5, 90}, {110, 190}}};
  // An amount of 0.3 uncovers 60 of 200 units, or 108 degrees from the top. Clockwise, (195, 195)
  // is at 45 degrees and (190, 50) at about 119.
  for (const auto& [method, shown, hidden] : cases) {
    for (const int radius : {0, 10}) {
      const Handle<Image> image =
          Show(fmt::format(R"(<Image fill="{}" fillAmount="0.3" radius="{}"/>)", method, radius))
              ->GetComponent<Image>();
      EXPECT_TRUE(SampleAt(shown)) << method;
      EXPECT_FALSE(SampleAt(hidden)) << method;
      image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
      EXPECT_TRUE(Draw().Calls().empty()) << method;
    }
  }
}

TEST_F(ImageTest, AGradientIsMultipliedByTheColour) {
  Show(R"(<Image color="#FFFF00"/><Gradient from="#C800FF" to="#00C8FF" angle="-90"/>)");
  // At y = 150 the downward gradient is a quarter done: red 200 * 0.75 = 150 and green 200 * 0.25
  // = 50. The yellow then removes the blue.
  EXPECT_EQ(ColorAt({30, 150}), (Color32{150, 50, 0, 255}));
}

TEST_F(ImageTest, AShadowFadesWithItsBoxAndShowsWhileTheBoxIsOffScreen) {
  Show(R"(<Node anchor="bottom-left" pos="0 -105" size="100">
            <Image color="#FFFFFF 0.4" shadowColor="#000000" shadowBlur="20"/></Node>)");
  // The box ends 5 units below the screen, so only its blurred shadow reaches this point. The
  // alpha is the box's own, 0.4 * 255 = 102.
  EXPECT_EQ(ColorAt({50, 5}), (Color32{0, 0, 0, 102}));
}

TEST_F(ImageTest, ARawImageShowsItsUvRectangleEvenMirrored) {
  Show(R"(<RawImage uv="1 0.5 -0.5 0.5"/>)")->GetComponent<RawImage>()->SetTexture(Texture::Create(80, 40));
  // The negative width runs u backwards from 1: 1 - 0.25 * 0.5 = 0.875, which is pixel 70.
  EXPECT_TRUE(ShowsPixel({50, 100}, {70, 30}));
}

// A material that sets its own opacity is drawn whatever its colour's alpha says; a plain graphic so clear is not.
TEST_F(ImageTest, OnlyAMaterialDrawsAGraphicWhoseColourIsClear) {
  Show(R"(<Node anchor="stretch"><RawImage color="#FFFFFF00" material="scene_cover _Alpha=1"/></Node>)");
  EXPECT_TRUE(SampleAt({100, 100}));
  Show(R"(<Node anchor="stretch"><RawImage color="#FFFFFF00"/></Node>)");
  EXPECT_FALSE(SampleAt({100, 100}));
}

}  // namespace
}  // namespace dotloom
