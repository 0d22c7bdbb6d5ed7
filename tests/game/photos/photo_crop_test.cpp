/*
 * Checks the arithmetic that turns a photo into a small square picture: its size and colour limit,
 * the crop under zoom and drag, and the pixel steps that scale, turn and cut. A crop is held as
 * fractions of the photo, and CropPixels turns it into whole pixels. UpdateTextureScale and Drag
 * return the crop that the next call takes, so the steps within a test build on one another.
 */
#include "game/photos/photo_crop.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"

namespace dotloom {
namespace {

using namespace PhotoCrop;
using Rect = PhotoCrop::Rect;

TEST(PhotoCropTest, TheQualityGivesTheSizeAndTheColourLimit) {
  constexpr float kMin = 0.75f, kMax = 2.25f;
  struct Case {
    float quality;
    int side, colours;
  };
  // The side is 40 times the quality, even outside the range, while the colour limit is clamped to
  // 30 and 99. Quality 1.5 lies halfway: 30 + 69 / 2 = 64.5 gives 64.
  for (const Case& c :
       {Case{kMin, 30, 30}, Case{1.5f, 60, 64}, Case{kMax, 90, 99}, Case{0.5f, 20, 30}, Case{3.0f, 120, 99}}) {
    EXPECT_EQ(PictureSide(c.quality), c.side) << c.quality;
    EXPECT_EQ(ColorLimit(c.quality, kMin, kMax), c.colours) << c.quality;
  }
}

TEST(PhotoCropTest, OnlyAPhotoLongerThan1024IsBroughtDownKeepingItsAspect) {
  EXPECT_EQ(CappedSize(1024, 600), Vec2i(1024, 600));
  EXPECT_EQ(CappedSize(1025, 600), Vec2i(1023, 599));  // Truncation, as the scaling does.
  EXPECT_EQ(CappedSize(4000, 3000), Vec2i(1024, 768));
  EXPECT_EQ(CappedSize(3000, 4000), Vec2i(768, 1024));
}

TEST(PhotoCropTest, ALandscapeCropIsItsCentredSquareAndZoomShrinksItAroundTheSameCentre) {
  constexpr int kWidth = 1280, kHeight = 720;
  float zoom = 1;
  Rect crop = UpdateTextureScale({}, zoom, kWidth, kHeight);
  EXPECT_EQ(CropPixels(crop, kWidth, kHeight), (PixelRect{280, 0, 720, 720}));

  zoom = 5;
  crop = UpdateTextureScale(crop, zoom, kWidth, kHeight);
  // 720 / 5 = 144 a side around the centre 640, 360, so the corner is 640 - 72 = 568 and 360 - 72
  // = 288.
  EXPECT_EQ(CropPixels(crop, kWidth, kHeight), (PixelRect{568, 288, 144, 144}));
  EXPECT_FLOAT_EQ(crop.Center().x, 0.5f);
  EXPECT_FLOAT_EQ(crop.Center().y, 0.5f);

  for (const float wanted : {0.2f, 9.0f}) {
    zoom = wanted;
    // The zoom goes in by reference and comes back clamped; the returned crop is not needed.
    UpdateTextureScale(crop, zoom, kWidth, kHeight);
    EXPECT_EQ(zoom, wanted < 1 ? kMinZoom : kMaxZoom);
  }
}

TEST(PhotoCropTest, DraggingPastAnEdgeStopsTheCropThere) {
  float zoom = 2;
  Rect crop = UpdateTextureScale({}, zoom, 1000, 1000);
  crop = Drag(crop, {5000, -5000}, 1000);  // The photo follows the finger: the crop goes left and up.
  EXPECT_FLOAT_EQ(crop.x, 0);
  EXPECT_FLOAT_EQ(crop.YMax(), 1);
  // The overshoot is not remembered: this drag starts from the edge at 0.
  crop = Drag(crop, {-100, 0}, 1000);
  EXPECT_FLOAT_EQ(crop.x, 0.05f);  // 100 pixels of a 1000-pixel canvas over a half-wide crop.
}

TEST(PhotoCropTest, ScalingTurningAndTheCameraCut) {
  // 2 x 1: red, green.
  const Pixels line{2, 1, {{255, 0, 0, 255}, {0, 255, 0, 255}}};
  const Pixels wide = PointScale(line, 4, 2);
  EXPECT_EQ(wide.data[1], line.data[0]);
  EXPECT_EQ(wide.data[2], line.data[1]);
  EXPECT_EQ(wide.data[7], line.data[1]);

  const Pixels up = Rotate(line, 1, false);  // Anticlockwise: red at the bottom, green on top.
  ASSERT_EQ(up.width, 1);
  EXPECT_EQ(up.data[0], line.data[0]);
  EXPECT_EQ(up.data[1], line.data[1]);
  EXPECT_EQ(Rotate(line, 3, true).data, up.data);
  EXPECT_EQ(Rotate(line, 4, false).data, line.data);

  EXPECT_EQ(CentredSquare(1280, 720), (PixelRect{280, 0, 720, 720}));
  // An odd remainder rounds down: (1280 - 721) / 2 = 279.5 gives 279.
  EXPECT_EQ(CentredSquare(721, 1280), (PixelRect{0, 279, 721, 721}));
  EXPECT_EQ(OutputAngle(0), 0);
  EXPECT_EQ(OutputAngle(90), 270);
  EXPECT_EQ(OutputAngle(-90), 90);
}

}  // namespace
}  // namespace dotloom
