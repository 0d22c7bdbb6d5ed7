#include "game/winscreen/rules/finished_image.h"

#include <gmock/gmock.h>

#include "engine/render/texture.h"

namespace dotloom {
namespace {

constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// A 4 x 4 result whose centre quarter is blue and the rest red.
std::shared_ptr<Texture> Result() {
  auto result = Texture::Create(4, 4);
  result->Fill(kRed);
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 3; ++x) result->SetPixel(x, y, kBlue);
  }
  return result;
}

TEST(FinishedImageTest, TheCropShowsItsPartScaledToTheWholeImage) {
  const Bitmap whole = ComposeFinishedImage({.Result = Result()}, 8);
  EXPECT_EQ(whole.At(0, 0), kRed);
  EXPECT_EQ(whole.At(4, 4), kBlue);
  const Bitmap centre = ComposeFinishedImage({.Result = Result(), .Crop = {0.25f, 0.25f, 0.5f, 0.5f}}, 8);
  for (const Color32& pixel : centre.pixels) EXPECT_EQ(pixel, kBlue);
}

TEST(FinishedImageTest, AFilterRepeatsOnceACellAndUncolouredCellsShowThePictureInGrey) {
  auto result = Texture::Create(2, 1);  // Left coloured, right not.
  result->SetPixel(0, 0, kRed);
  auto picture = Texture::Create(2, 1);
  picture->Fill({0, 0, 0, 255});
  auto filter = Texture::Create(2, 1);  // Its left half darkens, its right half is clear.
  filter->SetPixel(0, 0, {0, 0, 0, 255});
  const Bitmap image = ComposeFinishedImage({.Picture = picture, .Result = result, .Filter = filter}, 8);
  // Each cell is four pixels wide: the filter's dark half covers the first two of each.
  EXPECT_EQ(image.At(0, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(image.At(2, 0), kRed);
  EXPECT_EQ(image.At(4, 0), Color32(0, 0, 0, 255));
  EXPECT_EQ(image.At(6, 0), GreyOf(Color::Black()).ToBytes());
  const Bitmap plain = ComposeFinishedImage({.Picture = picture, .Result = result}, 8);
  EXPECT_EQ(plain.At(0, 0), kRed);
}

}  // namespace
}  // namespace dotloom
